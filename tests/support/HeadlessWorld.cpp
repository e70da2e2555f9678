/*
 * Builds the world a test runs in and puts the process-wide platform services into a known state,
 * so that one test's settings do not reach the next. The constructor points files and preferences
 * at this world's own folder and store, RunFrame moves the fake clock and the world on together,
 * and the destructor takes it all down in reverse. As those services are shared, a world built
 * later takes them over from an earlier one.
 */
#include "tests/support/HeadlessWorld.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/ads/AdClient.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/attribution/AttributionClient.h"
#include "platform/backend/BackendClient.h"
#include "platform/device/Device.h"
#include "platform/device/LocalClock.h"
#include "platform/device/LocalDate.h"
#include "platform/files/Files.h"
#include "platform/gameservice/GameService.h"
#include "platform/http/HttpClient.h"
#include "platform/input/Input.h"
#include "platform/prefs/FrameCommit.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "platform/vehicle/VehicleControllerSettings.h"

namespace testing_support {
namespace {

std::filesystem::path MakeTempFolder() {
  // The process id keeps parallel test programs apart, the counter the worlds within one program.
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    auto p = base / ("carpark-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // create_directory gives false for a folder that already exists, so one left by an earlier
    // process with the same id is passed over and the next number tried.
    if (std::filesystem::create_directory(p, ec)) return p;
  }
  // Never the temporary folder itself: the destructor removes this folder with everything in it.
  engine::Log::Error("HeadlessWorld: no data folder could be made under " + base.string());
  return base / ("carpark-test-" + std::to_string(::getpid()) + "-unavailable");
}

}  // namespace

HeadlessWorld::HeadlessWorld(std::uint32_t seed)
    : dataFolder_(MakeTempFolder()),
      store_(prefs::PreferenceStore::OpenMemory()),
      clock_(std::make_shared<engine::FakeClock>()),
      world_(std::make_unique<engine::World>(clock_, seed)) {
  files::SetPersistentDataPath(dataFolder_);
  prefs::PlayerPrefs::Use(store_);
  // As in the game: one commit at the end of each frame.
  prefs::CommitAtFrameEnd(*world_);
  // Settings a test wants must come after this constructor, as GameFixture does with its screen
  // size.
  device::Device::Reset();
  vehicle::VehicleControllerSettings::Reset();
  analytics::AnalyticsClient::Install(nullptr);
  ads::AdClient::Install(nullptr);
  attribution::AttributionClient::Install(nullptr);
  device::SetLocalDate("");
  device::SetLocalClock(std::nullopt);
  http::HttpClient::Install(nullptr);
  backend::BackendClient::Install(nullptr);
  gameservice::GameService::Install(nullptr);
  input::Input::Reset();
}

HeadlessWorld::~HeadlessWorld() {
  // The world goes first, while the preferences and the data folder its objects may use are still
  // in place.
  world_.reset();
  prefs::PlayerPrefs::Use(nullptr);
  std::error_code ec;
  // With the error code, a folder that cannot be removed does not throw out of the destructor.
  std::filesystem::remove_all(dataFolder_, ec);
}

void HeadlessWorld::RunFrame(double step) {
  // The clock moves first, so the frame already runs at the new time.
  clock_->Advance(step);
  world_->Frame();
  // A resolution asked for during the frame takes effect as the frame ends, as on a phone.
  device::Device::ApplyPendingResolution();
}

bool HeadlessWorld::Press(std::string_view nameOrLabel) {
  return ui::PressButton(world_->Roots(), nameOrLabel) == ui::ActionResult::Done;
}

std::vector<std::string> HeadlessWorld::VisibleTexts() { return ui::VisibleTexts(world_->Roots()); }

}  // namespace testing_support
