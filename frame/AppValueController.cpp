#include "frame/AppValueController.h"

#include <charconv>

#include "frame/GameSettings.h"
#include "frame/PersistentManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/PlayfabManager.h"

engine::Ref<AppValueController> AppValueController::Instance;

namespace {

// A decimal integer and nothing else: the backend's balances.
std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

AppValueController::AppValueController()
    : PrivacyLink(GameSettings::Get("PrivacyLink")),
      UserAgreementLink(GameSettings::Get("UserAgreementLink")),
      LicenseAgreementLink(GameSettings::Get("LicenseAgreementLink")),
      StoreGooglePlay(GameSettings::Get("StoreGooglePlay")),
      DiscordLink(GameSettings::Get("DiscordLink")),
      PackageIdentifier(GameSettings::Get("PackageIdentifier")),
      StoreAppStore(GameSettings::Get("StoreAppStore")) {}

void AppValueController::Awake() { ClaimPersistentInstance(Instance, *this); }

void AppValueController::Start() { PlayerDataSave(true); }

void AppValueController::PlayerDataGet() {
  const std::string stored = prefs::PlayerPrefs::GetString(PlayerDataText);
  if (stored.empty()) return;
  PlayerData read;
  if (const json::ReadResult r = json::Read(stored, read); !r) {
    engine::Log::Warning("PlayerDataGet -> AppValueController -> stored player record ignored: " + r.error);
    return;
  }
  playerData = std::move(read);
  if (!playerData.AvatarIndex.empty()) return;
  PlayerData corrected = playerData;
  corrected.AvatarIndex = "0";
  const std::string text = json::Write(corrected);
  prefs::PlayerPrefs::SetString(PlayerDataText, text);
  PlayfabSaveData(PlayfabPlayerDataText, text);
  // The text just written is ours, so it reads back.
  if (!json::Read(prefs::PlayerPrefs::GetString(PlayerDataText), playerData)) playerData = std::move(corrected);
}

void AppValueController::PlayerDataSave(bool update) {
  if (update) PlayerDataGet();
  const std::string id = device::Device::UniqueIdentifier();
  playerData.DeviceID = id.empty() ? "unknown" : id;
  const std::string text = json::Write(playerData);
  prefs::PlayerPrefs::SetString(PlayerDataText, text);
  PlayfabSaveData(PlayfabPlayerDataText, text);
}

void AppValueController::PlayfabGetPlayerData(std::string dataJSON) {
  PlayerData read;
  if (const json::ReadResult r = json::Read(dataJSON, read); !r) {
    engine::Log::Warning("PlayfabGetPlayerData -> AppValueController -> downloaded player record ignored: " +
                         r.error);
    return;
  }
  playerData = std::move(read);
  PlayerDataSave(false);
}

void AppValueController::PlayfabSaveData(std::string KeyID, std::string data) {
  StartCoroutine(PlayfabManager::SetUserData(std::move(KeyID), std::move(data)));
}

void AppValueController::PlayfabGetData(std::string dataJSON, bool Gold) {
  const std::optional<int> value = ParseWholeNumber(dataJSON);
  if (!value) {
    engine::Log::Warning("PlayfabGetData -> AppValueController -> balance \"" + dataJSON + "\" is not a number");
    return;
  }
  if (Gold) {
    GOLD = *value;
    prefs::PlayerPrefs::SetInt(GOLDName, GOLD);
  } else {
    MONEY = *value;
    prefs::PlayerPrefs::SetInt(MONEYName, MONEY);
  }
}
