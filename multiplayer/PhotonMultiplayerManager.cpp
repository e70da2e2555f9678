#include "multiplayer/PhotonMultiplayerManager.h"

#include "frame/GameSettings.h"
#include "frame/PersistentManager.h"
#include "frame/ToastType.h"
#include "frame/UIToastMessageController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"
#include "texts/LanguageManager.h"

engine::Ref<PhotonMultiplayerManager> PhotonMultiplayerManager::Instance;

void PhotonMultiplayerManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void PhotonMultiplayerManager::Start() {
  gameVersion = "3.00";
  StartCoroutine(FakeAddPlayerCount());
  if (rooms::RoomService* service = rooms::RoomService::Installed()) {
    service->Client().AddListener(&listener_);
    listening_ = true;
  }
}

void PhotonMultiplayerManager::OnDestroy() {
  if (!listening_) return;
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().RemoveListener(&listener_);
  listening_ = false;
}

void PhotonMultiplayerManager::Update() {
  rooms::RoomService* service = listening_ ? rooms::RoomService::Installed() : nullptr;
  if (!service) return;
  service->Pump();
  if (!EnabledRegionCodes && service->Data()) {
    EnabledRegionCodes = service->Data()->codes;
    bestRegionCode_ = service->Data()->best;
  }
  if (connectPending_ && EnabledRegionCodes) {
    connectPending_ = false;
    const std::string fixed = GameSettings::Get("RoomRegion");
    ConnectTo(fixed.empty() ? bestRegionCode_ : fixed);
  }
  rooms::RoomClient& client = service->Client();
  if (client.IsConnectedAndReady()) {
    Ping = client.Ping();
    CountOfPlayers = client.CountOfPlayers();
  }
}

engine::Routine PhotonMultiplayerManager::FakeAddPlayerCount() {
  for (;;) {
    FakePlayerCount = engine::Random::Range(8000, 12000);
    co_await engine::WaitForSeconds(5);
  }
}

std::vector<PhotonMultiplayerManager::RegionsDataClass>* PhotonMultiplayerManager::GetRegionsList() {
  if (!EnabledRegionCodes) return nullptr;
  regionsList_.clear();
  for (const std::string& code : *EnabledRegionCodes) {
    for (const RegionsDataClass& region : regionsDataClasses) {
      if (region.RegionCode == code) regionsList_.push_back(region);
    }
  }
  return &regionsList_;
}

engine::Routine PhotonMultiplayerManager::SetRegionsChange(std::string regionCode, bool bestRegion) {
  std::vector<RegionsDataClass>* regions = GetRegionsList();
  if (!regions) co_return;
  RequestedRegionCode = regionCode;
  RequestedBestRegion = bestRegion;
  if (!bestRegion) {
    const LanguageManager* texts = LanguageManager::Instance.get();
    UIToastMessageController* toasts = UIToastMessageController::Instance.get();
    for (const RegionsDataClass& region : *regions) {
      if (region.RegionCode != regionCode && region.RegionCode == bestRegionCode_ && toasts) {
        std::string text = texts ? texts->ToastBestRegionServerForYou : std::string();
        text.append(" ").append(region.RegionName);
        toasts->ShowToast(ToastType::Medium, std::move(text), engine::Color::Black());
      }
    }
  }
  switchTarget_ = bestRegion ? bestRegionCode_ : regionCode;
  if (!switching_) {
    switching_ = true;
    StartCoroutine(SwitchRegion());
  }
}

engine::Routine PhotonMultiplayerManager::SwitchRegion() {
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().Disconnect();
  for (;;) {
    rooms::RoomService* service = rooms::RoomService::Installed();
    if (!service || service->Client().State() == rooms::ClientState::Disconnected) break;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  switching_ = false;
  ConnectTo(switchTarget_);
}

void PhotonMultiplayerManager::ConnectTo(const std::string& regionCode) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (!service || nickName_.empty()) return;
  const std::string address = service->AddressOf(regionCode);
  if (address.empty()) {
    engine::Log::Warning("no room server for the region " + regionCode);
    return;
  }
  CurrentRegionCode = regionCode;
  service->Client().Connect(address, nickName_, userId_, gameVersion);
}

void PhotonMultiplayerManager::ConnectToRegionMaster(std::string userID, std::string nickName) {
  connectRequests.push_back({userID, nickName});
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (!service || service->Client().IsConnectedAndReady()) return;
  userId_ = std::move(userID);
  nickName_ = std::move(nickName);
  if (EnabledRegionCodes) {
    const std::string fixed = GameSettings::Get("RoomRegion");
    ConnectTo(fixed.empty() ? bestRegionCode_ : fixed);
  } else {
    connectPending_ = true;
    service->PingRegions();
  }
}

void PhotonMultiplayerManager::ServiceListener::OnConnectedToMaster() {
  owner_.PhotonNetworkActive = true;
  engine::Log::Info("room service region: " + owner_.CurrentRegionCode);
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().JoinLobby();
}

void PhotonMultiplayerManager::ServiceListener::OnDisconnected(rooms::DisconnectCause cause) {
  if (cause != rooms::DisconnectCause::None) owner_.PhotonNetworkActive = false;
}
