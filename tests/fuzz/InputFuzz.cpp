// Settings, decal pictures, terminal commands and city layouts.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Command.h"
#include "content/CityLayout.h"
#include "frame/GameSettings.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "platform/backend/BackendHost.h"
#include "platform/files/Files.h"
#include "platform/files/Jpeg.h"
#include "platform/rooms/RoomService.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {
namespace {

// A data folder of this process for the settings file, removed at exit; in memory where the
// system has a memory file system, as a disk would flush the rewritten file every run.
std::filesystem::path ScratchBase() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

struct SettingsFolder {
  std::filesystem::path path = ScratchBase() / ("carpark-fuzz-settings-" + std::to_string(::getpid()));
  SettingsFolder() {
    std::filesystem::create_directories(path);
    files::SetPersistentDataPath(path);
  }
  ~SettingsFolder() {
    files::SetPersistentDataPath({});
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

void Settings(std::string_view input) {
  static SettingsFolder folder;
  {
    std::ofstream out(folder.path / GameSettings::kOverrideFileName, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  // One look-up: the file is read and parsed whole for each, so one covers the reading.
  (void)rooms::ParseRoomServers(GameSettings::Get("RoomServers"));
  (void)backend::BackendHostProblem(GameSettings::Get("BackendHost"));
  // The start-up's report of values of the wrong kind and unknown keys, keys as the file has them.
  (void)GameSettings::OverrideValueProblems();
  (void)rooms::MalformedRoomServers(GameSettings::Get("RoomServers"));
}

// A peer's decal, with the bounds the multiplayer car decodes it under.
void DecalJpeg(std::string_view input) {
  files::JpegLimits limits;
  limits.maxBytes = PhotonVehicleManager::kMaxDecalBytes;
  limits.maxWidth = 1024;
  limits.maxHeight = 1024;
  (void)files::DecodeJpeg(input, limits);
}

// One command per line, as the terminal front end and a script feed them.
void TerminalCommand(std::string_view input) {
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    (void)app::ParseCommand(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
}

void CityLayout(std::string_view input) {
  std::string error;
  (void)content::ParseCityLayout(input, &error);
}

}  // namespace fuzz
