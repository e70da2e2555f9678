/*
 * Holds one process-wide record of device values behind a mutex, which the static methods read and
 * write through With. The record starts from what the machine and environment report, and Reset
 * rebuilds it. Requests such as links, permissions and quitting are only recorded here, some of
 * them logged too. A resolution request also waits as pending until ApplyPendingResolution makes
 * it current.
 */
#include "platform/device/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "platform/device/Sha256.h"
#include "platform/engine/HexText.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

// Tries the files in order and uses the first line of the first one that has text; with neither,
// the id is empty.
std::string MachineDeviceId() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id)) {
      while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
      // A blank first line counts as no id, so the next file gets its turn.
      if (id.empty()) continue;
      // The machine id is meant to stay private: hand out an app-specific hash of it.
      const auto digest = Sha256("carpark device id:" + id);
      // Only the first 16 of the digest's 32 bytes go into the id.
      return engine::HexText(digest.data(), 16);
    }
  }
  return {};
}

int MachineMemoryMB() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, as long may have 32 bits: 4194304 pages of 4096 bytes give 16384
  // MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The first variable that is set and not empty decides, even when its language is unlisted and the
// result is Unknown; later ones are not asked then.
SystemLanguage EnvironmentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}

struct State {
  std::string uniqueId;
  int memoryMB = 0;
  int screenWidth = 1920;
  int screenHeight = 1080;
  std::optional<engine::Rect> safeArea;
  SystemLanguage language = SystemLanguage::Unknown;
  int qualityLevel = 1;
  bool fullScreen = true;
  // Only the latest request waits here, while resolutionRequests keeps them all.
  std::optional<ResolutionRequest> pending;
  std::vector<ResolutionRequest> resolutionRequests;
  int targetFrameRate = -1;
  float lodBias = 1.0f;
  std::map<std::string, bool, std::less<>> permissions;
  std::vector<std::string> permissionRequests;
  std::vector<std::string> openedLinks;
  bool quitRequested = false;
#ifdef NDEBUG
  bool debugBuild = false;
#else
  bool debugBuild = true;
#endif
};

State Defaults() {
  // Reading the machine is done once; Reset only copies.
  static const std::string id = MachineDeviceId();
  static const int memory = MachineMemoryMB();
  State s;
  s.uniqueId = id;
  s.memoryMB = memory;
  // Unlike the id and memory, the language is read again on each call, so a Reset sees a changed
  // environment.
  s.language = EnvironmentLanguage();
  return s;
}

struct Holder {
  std::mutex mutex;
  State state = Defaults();
};

// Built on first use, so the machine is not read before some Device method needs it.
Holder& TheHolder() {
  static Holder holder;
  return holder;
}

// Runs f on the state under the lock. The plain auto return type drops references, so callers get
// copies that stay valid after the lock is released. The mutex is not recursive: f must not call
// another Device method, or the thread would lock it twice.
template <class F>
auto With(F&& f) {
  auto& h = TheHolder();
  std::lock_guard lock(h.mutex);
  return f(h.state);
}

const std::vector<std::string> kQualityNames = {"Low", "Medium", "High"};

}  // namespace

void Device::Reset() {
  // Built before the lock is taken, so file and environment reads don't hold up other threads.
  State fresh = Defaults();
  With([&](State& s) { s = std::move(fresh); });
}

std::string Device::UniqueIdentifier() {
  return With([](State& s) { return s.uniqueId; });
}
void Device::SetUniqueIdentifier(std::string id) {
  With([&](State& s) { s.uniqueId = std::move(id); });
}

int Device::SystemMemorySizeMB() {
  return With([](State& s) { return s.memoryMB; });
}
void Device::SetSystemMemorySizeMB(int megabytes) {
  With([&](State& s) { s.memoryMB = megabytes; });
}

int Device::ScreenWidth() {
  return With([](State& s) { return s.screenWidth; });
}
int Device::ScreenHeight() {
  return With([](State& s) { return s.screenHeight; });
}
void Device::SetScreenSize(int width, int height) {
  With([&](State& s) {
    s.screenWidth = width;
    s.screenHeight = height;
  });
}

// Without an area of its own it follows the current screen size; once set, it stays as given when
// the screen changes.
engine::Rect Device::SafeArea() {
  return With([](State& s) {
    return s.safeArea.value_or(engine::Rect{0, 0, static_cast<float>(s.screenWidth),
                                            static_cast<float>(s.screenHeight)});
  });
}
void Device::SetSafeArea(const engine::Rect& area) {
  With([&](State& s) { s.safeArea = area; });
}

SystemLanguage Device::Language() {
  return With([](State& s) { return s.language; });
}
void Device::SetLanguage(SystemLanguage language) {
  With([&](State& s) { s.language = language; });
}

int Device::QualityLevel() {
  return With([](State& s) { return s.qualityLevel; });
}
void Device::SetQualityLevel(int level) {
  // The top level comes from the name list, so adding a name extends the range: three names allow
  // 0 to 2.
  const int top = static_cast<int>(kQualityNames.size()) - 1;
  With([&](State& s) { s.qualityLevel = std::clamp(level, 0, top); });
}
// Stepping past an end is harmless because the setter clamps: from level 2 this asks for 3 and
// stays at 2.
void Device::IncreaseQualityLevel() { SetQualityLevel(QualityLevel() + 1); }
void Device::DecreaseQualityLevel() { SetQualityLevel(QualityLevel() - 1); }
const std::vector<std::string>& Device::QualityNames() { return kQualityNames; }

// A second request before the end of the frame replaces the pending one, but both stay in the
// record.
void Device::SetResolution(int width, int height, bool fullScreen) {
  With([&](State& s) {
    const ResolutionRequest request{width, height, fullScreen};
    s.pending = request;
    s.resolutionRequests.push_back(request);
  });
}
void Device::ApplyPendingResolution() {
  With([](State& s) {
    if (!s.pending) return;
    // A size that is not positive keeps the current one, yet the full-screen flag below still
    // applies: 0 x 0 with true only switches the mode.
    if (s.pending->width > 0 && s.pending->height > 0) {
      s.screenWidth = s.pending->width;
      s.screenHeight = s.pending->height;
    }
    s.fullScreen = s.pending->fullScreen;
    // Cleared so that a later frame does not apply the same request again over a size set since.
    s.pending.reset();
  });
}
bool Device::FullScreen() {
  return With([](State& s) { return s.fullScreen; });
}
std::vector<ResolutionRequest> Device::ResolutionRequests() {
  return With([](State& s) { return s.resolutionRequests; });
}

int Device::TargetFrameRate() {
  return With([](State& s) { return s.targetFrameRate; });
}
void Device::SetTargetFrameRate(int framesPerSecond) {
  With([&](State& s) { s.targetFrameRate = framesPerSecond; });
}
float Device::LodBias() {
  return With([](State& s) { return s.lodBias; });
}
void Device::SetLodBias(float bias) {
  With([&](State& s) { s.lodBias = bias; });
}

// A permission with no entry counts as granted; only an explicit false refuses it. The map's
// transparent comparison lets the view be looked up without building a string.
bool Device::HasUserAuthorizedPermission(std::string_view permission) {
  return With([&](State& s) {
    auto it = s.permissions.find(permission);
    return it == s.permissions.end() || it->second;
  });
}
void Device::RequestUserPermission(std::string_view permission) {
  // Recording a request changes no grant; only SetPermissionGranted does.
  With([&](State& s) { s.permissionRequests.emplace_back(permission); });
}
void Device::SetPermissionGranted(std::string_view permission, bool granted) {
  With([&](State& s) { s.permissions.insert_or_assign(std::string(permission), granted); });
}
std::vector<std::string> Device::PermissionRequests() {
  return With([](State& s) { return s.permissionRequests; });
}

void Device::OpenURL(std::string_view url) {
  With([&](State& s) { s.openedLinks.emplace_back(url); });
  // Logged after With returns, so the state lock is not held while the log works.
  engine::Log::Info("Device: open link " + std::string(url));
}
std::vector<std::string> Device::OpenedLinks() {
  return With([](State& s) { return s.openedLinks; });
}

void Device::Quit() {
  With([](State& s) { s.quitRequested = true; });
  engine::Log::Info("Device: quit requested");
}
bool Device::QuitRequested() {
  return With([](State& s) { return s.quitRequested; });
}

bool Device::IsDebugBuild() {
  return With([](State& s) { return s.debugBuild; });
}
void Device::SetDebugBuild(bool debug) {
  With([&](State& s) { s.debugBuild = debug; });
}

}  // namespace device
