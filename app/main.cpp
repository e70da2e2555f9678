// The terminal front end: boots the engine on scene 0 and runs the frame loop at 60 frames a
// second, printing what the interface shows and acting on the player's commands; with a window,
// each frame is also drawn there.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <condition_variable>
#include <memory>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CarList.h"
#include "app/DataFolderHint.h"
#include "app/Command.h"
#include "app/LifecycleSignals.h"
#include "app/LogFile.h"
#include "app/Options.h"
#include "app/ScreenSource.h"
#include "app/TerminalFrontEnd.h"
#include "app/TerminalText.h"
#include "app/window/WindowFrontEnd.h"
#include "content/GameBoot.h"
#include "frame/GameSettings.h"
#include "platform/backend/BackendHost.h"
#include "frame/SettingsProblemToast.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/ads/HouseAdClient.h"
#include "platform/gameservice/DesktopGameService.h"
#include "platform/review/ReviewClient.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/files/DataFolderLock.h"
#include "platform/files/Files.h"
#include "platform/http/NetworkHttpClient.h"
#include "platform/prefs/FrameCommit.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Microphone.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomService.h"
#include "platform/rooms/SecureTransport.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// With --fast the frames outrun the wall clock: the window draws one in this many, and the last
// one before each command's answer.
constexpr int kFastDrawEvery = 4;

// Keyboard lines, read on their own thread so the frames go on while the player thinks. The
// thread shares its state, so it may outlive the reader while blocked on input at exit.
class LineReader {
 public:
  LineReader() : state_(std::make_shared<State>()) {
    std::thread([s = state_] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
        s->changed.notify_all();
      }
      std::lock_guard lock(s->mutex);
      s->closed = true;
      s->changed.notify_all();
    }).detach();
  }
  std::optional<std::string> Pop(bool& closed) {
    std::lock_guard lock(state_->mutex);
    return PopLocked(closed);
  }
  // Waits a little for a line, so the caller can look at its signals between waits.
  std::optional<std::string> Wait(bool& closed, std::chrono::milliseconds upTo) {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, upTo, [&] { return state_->closed || !state_->lines.empty(); });
    return PopLocked(closed);
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> lines;
    bool closed = false;
  };
  std::optional<std::string> PopLocked(bool& closed) {
    closed = state_->closed && state_->lines.empty();
    if (state_->lines.empty()) return std::nullopt;
    std::string l = std::move(state_->lines.front());
    state_->lines.pop_front();
    return l;
  }
  std::shared_ptr<State> state_;
};

class Loop {
 public:
  // Every command runs on until the screen settles and is then printed, from a script or the
  // keyboard alike: lines typed or written at once play as the same script does, each on the
  // screen the one before it left (in real time the frames go on at the clock's pace meanwhile).
  Loop(engine::World& world, engine::FakeClock* fake, app::TerminalFrontEnd& ui, app::WindowFrontEnd* window,
       app::LifecycleSignals& signals, bool script)
      : world_(world),
        fake_(fake),
        ui_(ui),
        window_(window),
        signals_(signals),
        script_(script),
        next_(std::chrono::steady_clock::now()) {}

  // A script whose `until` text never came, or that pressed a button that is not there.
  bool Failed() const { return failed_; }
  // False once the game asked to quit, a termination signal came or the window was closed.
  bool Running() const {
    return !device::Device::QuitRequested() && signals_.quitSignal() == 0 && !(window_ && window_->Closed());
  }
  bool HasWindow() const { return window_ != nullptr; }
  // Pause and resume notices between frames, as the terminal's job control asks, and the
  // window's mouse and keys; true when the player used them.
  bool DeliverSignals() {
    signals_.Deliver(world_);
    return window_ && window_->HandleEvents();
  }
  // While game time stands still (--fast at the keyboard): the window stays answered and drawn,
  // and a click or key in it moves the game on as a command does.
  void Idle() {
    if (DeliverSignals() && Running()) {
      Frame();
      Done();
      ui_.PrintStatus();
    } else if (window_) {
      Draw();
      window_->Show();
    }
  }

  void Frame() {
    DeliverSignals();
    if (fake_) {
      // Game time stands still between fast frames, so the backend's answers are awaited
      // here: a scripted run is the same run every time.
      if (auto service = std::dynamic_pointer_cast<backend::ServiceBackendClient>(backend::BackendClient::Installed())) {
        service->WaitIdle(std::chrono::seconds(10));
      }
      fake_->Advance(kFrame);
    } else {
      // A frame that took too long (slow drawing) is not made up by frames back to back: the
      // next frame's step is longer and the world runs the fixed steps that fell due.
      next_ += std::chrono::microseconds(16667);
      const auto now = std::chrono::steady_clock::now();
      if (next_ < now) {
        // Behind: the last picture is shown after this frame is made, while it is finished.
        next_ = now;
      } else {
        if (window_) window_->Show();
        std::this_thread::sleep_until(next_);
      }
    }
    world_.Frame();
    device::Device::ApplyPendingResolution();
    ui_.AfterFrame();
    drawn_ = false;
    if (!window_) return;
    window_->AfterFrame();
    if (!fake_ || ++fastFrames_ % kFastDrawEvery == 0) Draw();
  }
  // After a command: the screen printed once what it shows has settled.
  void Done() {
    for (int i = 0; i < kMaxSettleFrames && !ui_.Settled() && Running(); ++i) Frame();
    if (window_ && !drawn_) Draw();
    // The window shows what the answer tells.
    if (window_) window_->Show();
    ui_.PrintIfChanged();
  }
  // Runs one command; false when the game should end.
  bool Run(const app::Command& c) {
    switch (c.kind) {
      case app::CommandKind::Quit: return false;
      case app::CommandKind::Empty: return true;
      case app::CommandKind::Invalid: ui_.Message(app::Joined({"(", c.error, ")"})); return true;
      case app::CommandKind::Screen: ui_.PrintIfChanged(true); return true;
      case app::CommandKind::Cars: ui_.Message(app::CarList()); return true;
      case app::CommandKind::Help: {
        std::string list = app::CommandList();
        if (!list.empty() && list.back() == '\n') list.pop_back();
        ui_.Message(list);
        return true;
      }
      case app::CommandKind::Until: {
        const bool shown = ui_.RunUntil(c, kFrame, [this] { return TimedFrame(); });
        Done();
        if (shown) return true;
        if (!Running()) return false;
        ui_.Message(app::Joined({"(\"", app::EscapeControls(c.text), "\" not shown in time)"}));
        if (!script_) return true;
        failed_ = true;
        return false;
      }
      case app::CommandKind::Wait:
      case app::CommandKind::Hold:
        ui_.RunTimed(c, kFrame, [this] { return TimedFrame(); });
        Done();
        ui_.PrintStatus();
        return true;
      case app::CommandKind::Press:
        ui_.Apply(c);
        Frame();
        Done();
        ui_.PrintStatus();
        // A script that presses what is not there has lost its way, as an `until` in vain.
        if (script_ && ui_.TakeMissedPress()) {
          failed_ = true;
          return false;
        }
        return true;
      case app::CommandKind::Type:
      case app::CommandKind::Slide:
      case app::CommandKind::Pick:
      case app::CommandKind::Set:
      case app::CommandKind::Release:
      case app::CommandKind::Tilt:
        ui_.Apply(c);
        Frame();
        Done();
        ui_.PrintStatus();
        return true;
    }
    return true;
  }

 private:
  // A screen that never settles is printed after this many frames all the same.
  static constexpr int kMaxSettleFrames = 600;

  // One frame of a timed command and the game time it moved on: the clock's step as the world
  // took it (at most its longest frame), paused or not; none once the game ends.
  std::optional<double> TimedFrame() {
    if (!Running()) return std::nullopt;
    Frame();
    const engine::TimeState& time = world_.time();
    return std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
  }

  void Draw() {
    window_->Draw();
    drawn_ = true;
  }

  engine::World& world_;
  engine::FakeClock* fake_;
  app::TerminalFrontEnd& ui_;
  app::WindowFrontEnd* window_;
  app::LifecycleSignals& signals_;
  bool script_;
  bool failed_ = false;
  bool drawn_ = false;  // the window shows the last frame
  long fastFrames_ = 0;
  std::chrono::steady_clock::time_point next_;
};

// The backend over HTTP(S) when BackendHost is set (an https host checked against the system's
// CA store or BackendCaFile), else its core in this process on the data folder; the sign-in is
// the local identity of the data folder.
void InstallOnlineServices() {
  const std::filesystem::path data = files::PersistentDataPath();
  backend::BackendClient::Install(backend::ServiceBackendClient::ForSettings(GameSettings::Get("BackendHost"), data,
                                                                             GameSettings::Get("BackendCaFile")));
  gameservice::GameService::Install(std::make_shared<gameservice::DesktopGameService>(
      data / gameservice::DesktopGameService::kFileName, GameSettings::Get("PlayerName")));
  // House ads unless switched off ("none": nothing is ever ready).
  if (GameSettings::Get("Ads") != "none") ads::AdClient::Install(std::make_shared<ads::HouseAdClient>());
  // The desktop has no store review flow.
  auto review = std::make_shared<review::LocalReviewClient>();
  review->requestError = review::ReviewErrorCode::PlayStoreNotFound;
  review::ReviewClient::Install(review);
}

}  // namespace

int main(int argc, char** argv) {
  // A backend that closes while a request is written (over TLS too) must not end the game.
  std::signal(SIGPIPE, SIG_IGN);
  const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::cerr << "carpark: " << options.error << " (carpark --help lists the options and the commands)\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::Usage();
    return 0;
  }
  // A picture that has nowhere to go is said now, not after the whole game has been played.
  if (options.screenshotFile) {
    const std::filesystem::path folder = std::filesystem::path(*options.screenshotFile).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      std::cerr << "carpark: no screenshot in " << *options.screenshotFile << ": there is no folder " << folder.string()
                << "\n";
      return 2;
    }
  }
  std::vector<std::string> script;
  if (options.scriptFile) {
    if (const std::string error = app::ReadScript(*options.scriptFile, script); !error.empty()) {
      std::cerr << error << "\n";
      return 2;
    }
  }

  // Log lines go to the log file, and to standard error only when asked, so that they do not
  // write into the screen. Names in them may come from peers: their control characters are
  // escaped.
  auto logFile = std::make_shared<app::LogFile>();
  engine::Log::AddSink([logFile, verbose = options.verbose](const engine::LogEntry& e) {
    const std::string line = app::EscapeControls(e.text);
    logFile->Write(line);
    if (verbose) std::cerr << line << "\n";
  });
  if (options.dataDir) files::SetPersistentDataPath(*options.dataDir);
  // A host the game could never reach is said now, not as a failed login later.
  if (const std::string host = GameSettings::Get("BackendHost"); !host.empty()) {
    if (const std::string problem = backend::BackendHostProblem(host); !problem.empty()) {
      std::cerr << "carpark: the setting BackendHost \"" << app::EscapeControls(host) << "\" " << problem
                << " (for example \"http://127.0.0.1:7430\")\n";
      return 2;
    }
  }
  // One game per data folder: a second one would lose the first one's purchases.
  files::DataFolderLock::Refusal refusal = files::DataFolderLock::Refusal::None;
  std::string lockError;
  const auto folderLock = files::DataFolderLock::Acquire(files::PersistentDataPath(), refusal, lockError);
  // What failed, then what to do about it.
  const auto hint = [] { return app::DataFolderHint(app::LookAtDataFolder(files::PersistentDataPath())); };
  if (!folderLock) {
    std::cerr << "carpark: " << lockError;
    if (refusal != files::DataFolderLock::Refusal::InUse) std::cerr << "; " << hint();
    std::cerr << "\n";
    return refusal == files::DataFolderLock::Refusal::InUse ? 3 : 1;
  }
  if (const std::string error = app::WriteCheck(files::PersistentDataPath()); !error.empty()) {
    std::cerr << "carpark: cannot write in the data folder " << files::PersistentDataPath().string() << ": " << error
              << "; " << hint() << "\n";
    return 1;
  }
  auto opened = prefs::PreferenceStore::OpenInDataFolder();
  if (!opened.store) {
    std::cerr << "carpark: cannot open the preference store in " << files::PersistentDataPath().string() << ": "
              << opened.error << "; " << hint() << "\n";
    return 1;
  }
  prefs::PlayerPrefs::Use(opened.store);
  if (const std::string error = logFile->Open(files::PersistentDataPath()); !error.empty()) {
    std::cerr << "carpark: cannot open the log file " << (files::PersistentDataPath() / app::LogFile::kName).string()
              << ": " << error << "; " << hint() << "\n";
  }

  // A settings.json the game cannot read is said once, here and on the screen, not only in
  // the log: the player edited it and expects it to count.
  const std::optional<std::string> settingsProblem = GameSettings::OverrideProblem();
  const std::string settingsPath = (files::PersistentDataPath() / GameSettings::kOverrideFileName).string();
  if (settingsProblem) {
    std::cerr << "carpark: " << settingsPath << " is ignored, the defaults are used: " << *settingsProblem << "\n";
  }
  // A file that reads but holds a value of the wrong kind or a misspelt key is said the same way,
  // one line a key, and in the log too (a broken file is logged where its values are read).
  const std::vector<std::string> settingsValueProblems = GameSettings::OverrideValueProblems();
  for (const std::string& problem : settingsValueProblems) {
    std::cerr << "carpark: " << settingsPath << ": " << problem << "\n";
    engine::Log::Warning("GameSettings -> " + settingsPath + " -> " + problem);
  }

  std::shared_ptr<engine::FakeClock> fake;
  std::shared_ptr<engine::Clock> clock;
  if (options.fast) {
    fake = std::make_shared<engine::FakeClock>();
    clock = fake;
  } else {
    clock = std::make_shared<engine::SystemClock>();
  }
  // The real game talks to the time service; tests keep the local client that sends nothing.
  http::HttpClient::Install(std::make_shared<http::NetworkHttpClient>());
  InstallOnlineServices();
  // The room service only when servers are configured: without them the game opens no port.
  if (auto regions = rooms::ParseRoomServers(GameSettings::Get("RoomServers")); !regions.empty()) {
    rooms::RoomService::Install(std::make_shared<rooms::RoomService>(
        // An address with "#KEY" pins the server's key and seals the traffic.
        [] { return std::make_unique<rooms::SecureClientTransport>(std::make_unique<rooms::EnetClientTransport>()); }, clock,
        std::move(regions)));
  }
  // `VoiceInput "microphone"` records the default capture device; one that does not open is
  // said once here, and the recorder logs it and sends nothing.
  voice::InstallCaptureOpener([](std::string& error) -> std::unique_ptr<voice::CaptureDevice> {
    auto mic = render::Microphone::Open(error);
    if (!mic) std::cerr << "No microphone (" << error << "): sending no voice\n";
    return mic;
  });
  auto world = std::make_unique<engine::World>(clock, app::WorldSeed(options));
  prefs::CommitAtFrameEnd(*world);
  content::PrepareGame(*world);
  content::OpenFirstScene(*world);
  if (settingsProblem || !settingsValueProblems.empty()) {
    engine::GameObject& notice = world->CreateObject("SettingsProblemToast");
    world->DontDestroyOnLoad(notice);
    auto& toast = notice.AddComponent<SettingsProblemToast>();
    if (settingsProblem) {
      toast.problem = *settingsProblem;
    } else {
      toast.wholeFile = false;
      for (const std::string& problem : settingsValueProblems) {
        toast.problem.append(toast.problem.empty() ? "" : "\n").append(problem);
      }
    }
  }

  // The window beside the terminal; where none opens the game goes on in the terminal alone.
  std::unique_ptr<app::WindowFrontEnd> window;
  if (options.window) {
    std::string reason;
    window = app::WindowFrontEnd::Open(*world, reason);
    if (!window) std::cerr << "No window (" << reason << "): playing in the terminal\n";
  }

  app::LifecycleSignals signals;
  app::TerminalStyle style;
  style.ansi = app::ColourWanted();
  style.live = !options.fast && ::isatty(STDOUT_FILENO) == 1;
  style.newLines = !options.fast;
  app::TerminalFrontEnd ui(std::cout, app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays, style);
  ui.SetBusySource(app::ScreensSwitching);
  ui.SetProgressSource(app::LoadingProgress);
  Loop loop(*world, fake.get(), ui, window.get(), signals, options.scriptFile.has_value());
  loop.Frame();
  loop.Done();

  if (options.scriptFile) {
    for (const auto& line : script) {
      if (!loop.Running() || !loop.Run(app::ParseCommand(line))) break;
    }
  } else if (options.fast) {
    // Fast and at the keyboard: game time moves only with the commands, so it does not race
    // ahead while the player reads.
    LineReader reader;
    while (loop.Running()) {
      loop.Idle();
      bool closed = false;
      if (auto line = reader.Wait(closed, std::chrono::milliseconds(50))) {
        if (!loop.Run(app::ParseCommand(*line))) break;
      } else if (closed && !loop.HasWindow()) {
        break;
      }
    }
  } else {
    LineReader reader;
    while (loop.Running()) {
      bool closed = false;
      if (auto line = reader.Pop(closed)) {
        if (!loop.Run(app::ParseCommand(*line))) break;
      } else if (closed && !loop.HasWindow()) {
        // With a window the game goes on without input until the window is closed.
        break;
      } else {
        loop.Frame();
      }
    }
  }
  // The picture of how the game ended, drawn from the world while it is whole.
  bool screenshotFailed = false;
  if (options.screenshotFile) {
    std::string error;
    const bool written = window && window->Screenshot(*options.screenshotFile, error);
    if (!written) {
      if (!window) error = "there is no window";
      if (error.empty()) error = "the picture was not written";
      std::cerr << "carpark: no screenshot in " << *options.screenshotFile << ": " << error << "\n";
      screenshotFailed = true;
    }
  }
  window.reset();
  // Every way out hears the quit notice while the world is whole, then the world goes
  // (OnDisable, OnDestroy). Answers still on their way must not reach it: the network client
  // goes first.
  world->ApplicationQuit();
  http::HttpClient::Install(nullptr);
  backend::BackendClient::Install(nullptr);
  rooms::RoomService::Install(nullptr);
  gameservice::GameService::Install(nullptr);
  ads::AdClient::Install(nullptr);
  world.reset();
  // What the last frame and the quit notice wrote.
  (void)prefs::PlayerPrefs::Flush(true);
  prefs::PlayerPrefs::Use(nullptr);
  const int signal = signals.quitSignal();
  if (signal != 0) return 128 + signal;
  return loop.Failed() || screenshotFailed ? 1 : 0;
}
