#include "services/PlayfabManager.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "frame/AppValueController.h"
#include "frame/BackendUpload.h"
#include "frame/GameSettings.h"
#include "frame/MenuCareer.h"
#include "frame/MenuOnline.h"
#include "frame/UILoading.h"
#include "frame/UIToastMessageController.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/backend/BackendCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Utf8Text.h"
#include "platform/gameservice/GameService.h"
#include "platform/ui/RichText.h"
#include "services/AchievementManager.h"
#include "services/BalanceMerge.h"
#include "services/DailyRewardPlace.h"
#include "services/DailyRewardTimeManager.h"
#include "texts/LanguageManager.h"

engine::Ref<PlayfabManager> PlayfabManager::Instance;

namespace {

// Player data waits in the outbox from the very first save, before any scene or manager exists:
// the upload hook is this manager's as soon as the program holds it.
struct RegisterBackendUpload {
  RegisterBackendUpload() {
    BackendUpload::Register(&PlayfabManager::SetUserData);
    BackendUpload::RegisterRecall([](const std::string& keyID) -> std::optional<std::string> {
      if (const std::optional<UploadOutbox::Entry> waiting = UploadOutbox::Find(keyID)) return waiting->value;
      if (const std::optional<int> base = UploadOutbox::Base(keyID)) return std::to_string(*base);
      return std::nullopt;
    });
  }
} registerBackendUpload;

// A late answer finds the manager gone instead of calling into freed memory.
template <class Result>
backend::Success<Result> To(PlayfabManager& manager, void (PlayfabManager::*handler)(Result)) {
  engine::Ref<PlayfabManager> self(manager);
  return [self, handler](const Result& result) {
    if (PlayfabManager* live = self.get()) (live->*handler)(result);
  };
}

backend::Failure ToError(PlayfabManager& manager, void (PlayfabManager::*handler)(backend::BackendError)) {
  engine::Ref<PlayfabManager> self(manager);
  return [self, handler](const backend::BackendError& error) {
    if (PlayfabManager* live = self.get()) (live->*handler)(error);
  };
}

// The stored name as the backend takes a display name: control characters dropped, blanks
// trimmed, at most 30 code points; a name with nothing left is sent as "Player".
std::string SendableDisplayName(std::string_view name) {
  std::string kept;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F) continue;
    // C1 controls, U+0080 to U+009F.
    if (b == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(name[i + 1]) >= 0x80) {
      ++i;
      continue;
    }
    kept += name[i];
  }
  std::optional<std::string> clean = engine::CutCleanText(kept, backend::BackendCore::kMaxDisplayNameCodePoints);
  if (!clean) {
    clean.emplace();
    for (const char c : kept) {
      if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) *clean += c;
    }
    if (clean->size() > backend::BackendCore::kMaxDisplayNameCodePoints) {
      clean->resize(backend::BackendCore::kMaxDisplayNameCodePoints);
    }
  }
  const size_t first = clean->find_first_not_of(' ');
  if (first == std::string::npos) return "Player";
  return clean->substr(first, clean->find_last_not_of(' ') - first + 1);
}

}  // namespace

PlayfabManager::PlayfabManager() : PlayfabTitleID(GameSettings::Get("PlayfabTitleID")) {}

void PlayfabManager::Awake() {
  if (ClaimPersistentInstance(Instance, *this)) MenuSignIn::Claim(*this);
}

void PlayfabManager::Update() {
  if (Instance.get() != this || MyPlayfabID.empty() || inFlight_) return;
  const double now = world().time().unscaledTime;
  if (now < nextAttempt_) return;
  if (loginNeeded_) {
    // The session is gone: log in again quietly; the download and the outbox follow.
    loginNeeded_ = false;
    silentLogin_ = true;
    StartPlayfabManager(userID_);
    return;
  }
  if (downloadPending_) {
    if (downloadFailed_) {
      downloadFailed_ = false;
      RequestUserData();
    }
    return;
  }
  if (emptyAtPuts_ && *emptyAtPuts_ == UploadOutbox::Puts()) return;
  // Only what the store has committed leaves it.
  if (!UploadOutbox::Committed()) return;
  std::vector<UploadOutbox::Entry> entries = UploadOutbox::Entries();
  std::erase_if(entries, [](const UploadOutbox::Entry& entry) {
    if (!RewardEvent::IsOutboxKey(entry.key) || RewardEvent::FromOutbox(entry.key, entry.value)) return false;
    engine::Log::Warning("PlayfabManager->Outbox->" + entry.key + " does not read as a reward; dropped");
    UploadOutbox::Drop(entry);
    return true;
  });
  if (entries.empty()) {
    emptyAtPuts_ = UploadOutbox::Puts();
    return;
  }
  for (const UploadOutbox::Entry& entry : entries) {
    const std::optional<RewardEvent> event = RewardEvent::FromOutbox(entry.key, entry.value);
    if (event && counted_.Has(event->kind, event->name)) {
      // Counted since the last download: the download settles whose payment it was.
      downloadPending_ = true;
      downloadFailed_ = true;
      return;
    }
  }
  // The oldest first; the mark then covers exactly the orders sent. The events all go under
  // one key.
  constexpr size_t kMostKeys = backend::BackendCore::kMaxKeysPerUpdate - 1;
  std::set<std::string> keys;
  size_t taken = 0;
  for (const UploadOutbox::Entry& entry : entries) {
    const std::string key = RewardEvent::IsOutboxKey(entry.key) ? std::string(CountedRewards::kKey) : entry.key;
    if (!keys.contains(key) && keys.size() == kMostKeys) break;
    keys.insert(key);
    ++taken;
  }
  entries.resize(taken);
  Send(std::move(entries));
}

void PlayfabManager::StartPlayfabManager(std::string userID) {
  userID_ = userID;
  backend::BackendClient& client = backend::BackendClient::Get();
  if (!client.HasTitleId()) client.SetTitleId(PlayfabTitleID);
  client.LoginWithCustomID(std::move(userID), gameservice::GameService::Get().LocalUserSecret(), true,
                           To<backend::LoginResult>(*this, &PlayfabManager::OnLoginSuccess),
                           ToError(*this, &PlayfabManager::OnLoginFailure));
}

void PlayfabManager::OnLoginSuccess(backend::LoginResult result) {
  // The player id identifies the account: it stays out of the log.
  engine::Log::Info("PlayfabManager->OnLoginSuccess->[player id withheld]");
  MyPlayfabID = std::move(result.PlayFabId);
  loginProblem_.clear();
  // The uploads wait for the download, so its reply is merged under what waits here.
  downloadPending_ = true;
  downloadFailed_ = false;
  // Each login sends the outbox again at once.
  backoffSeconds_ = 0;
  nextAttempt_ = 0;
  emptyAtPuts_.reset();
  const bool silent = std::exchange(silentLogin_, false);
  AppValueController* values = AppValueController::Instance.get();
  if (values) values->playerData.LoginActive = true;
  if (values && !silent) {
    backend::BackendClient::Get().UpdateUserTitleDisplayName(
        SendableDisplayName(values->playerData.name), To<backend::UpdateUserTitleDisplayNameResult>(*this, &PlayfabManager::OnDisplayName),
        ToError(*this, &PlayfabManager::ErrorPlayfab));
  }
  StartCoroutine(GetPlayerData());
}

void PlayfabManager::OnLoginSuccess(std::string playFabId) { OnLoginSuccess(backend::LoginResult{std::move(playFabId)}); }

namespace {

// "LOGIN FAILED" and why, in the player's language where the game found it itself; a refusal
// is said as the backend words it.
std::string LoginFailureText(const backend::BackendError& error) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return {};
  // The backend's own words go on the status line: no tags of theirs, and not a page of them.
  const std::string& said = error.ErrorMessage.empty() ? error.Error : error.ErrorMessage;
  std::string why = ui::NeutralizeRichText(said.substr(0, engine::Utf8PrefixBytes(said, 200)));
  switch (error.unanswered) {
    case backend::BackendError::Unanswered::Unreachable: why = texts->LoginUnreachableText; break;
    case backend::BackendError::Unanswered::UntrustedServer: why = texts->LoginUntrustedServerText; break;
    case backend::BackendError::Unanswered::UnreadableCaFile:
      // With its path: "the CA file /home/me/ca.pem cannot be read".
      why = texts->LoginUnreadableCaFileText + " (" + error.ErrorMessage + ")";
      break;
    case backend::BackendError::Unanswered::WrongHost: why = error.ErrorMessage; break;
    case backend::BackendError::Unanswered::No: break;
  }
  return why.empty() ? texts->ToastLoginFailed : texts->ToastLoginFailed + ": " + why;
}

}  // namespace

void PlayfabManager::OnLoginFailure(backend::BackendError error) {
  if (std::exchange(silentLogin_, false)) {
    // A quiet login after a lost session tries again later; the session stays as it was.
    loginNeeded_ = true;
    Backoff();
    ErrorPlayfab(std::move(error));
    return;
  }
  engine::Log::Warning("PlayfabManager->OnLoginFailure->" + error.GenerateErrorReport());
  if (AppValueController::Instance) AppValueController::Instance->playerData.LoginActive = false;
  // The player sees that the account is not reached, and why, not only the log: on a toast
  // and on the main menu's status line, which keeps it.
  loginProblem_ = LoginFailureText(error);
  StartCoroutine(ShowLoginFailure(loginProblem_));
}

engine::Routine PlayfabManager::ShowLoginFailure(std::string text) {
  // Not under the loading screen, where nobody would read it.
  co_await engine::WaitUntil{[] {
    const UILoading* loading = UILoading::Instance.get();
    const engine::GameObject* shown = loading ? loading->UILoadingContainer.get() : nullptr;
    return !shown || !shown->activeInHierarchy();
  }};
  UIToastMessageController* toasts = UIToastMessageController::Instance.get();
  if (!toasts || text.empty()) co_return;
  toasts->ShowToast(ToastType::Long, text, engine::Color::Black());
}

void PlayfabManager::OnLoginFailure(std::string errorReport) {
  OnLoginFailure(backend::BackendError{"", std::move(errorReport)});
}

void PlayfabManager::OnDisplayName(backend::UpdateUserTitleDisplayNameResult result) {
  engine::Log::Info("PlayfabManager->OnDisplayName->" + result.DisplayName);
  // The ticket names the display name just set; the room connection waits for it.
  connectAs_ = result.DisplayName;
  RequestRoomTicket();
}

void PlayfabManager::RequestRoomTicket() {
  backend::BackendClient::Get().GetRoomTicket(To<backend::GetRoomTicketResult>(*this, &PlayfabManager::OnRoomTicket),
                                              ToError(*this, &PlayfabManager::OnRoomTicketFailed));
}

void PlayfabManager::OnRoomTicket(backend::GetRoomTicketResult result) {
  // The ticket is a credential: it stays out of the log.
  roomTicket_ = std::move(result.Ticket);
  // Renewed a minute before it runs out, so a later connect (a region switch) has a valid one.
  const double renewIn = std::max(30.0, static_cast<double>(result.ExpiresInSeconds) - 60.0);
  if (!renewing_) {
    renewing_ = true;
    StartCoroutine(RenewRoomTicket(renewIn));
  }
  if (auto name = std::exchange(connectAs_, std::nullopt)) StartPhotonManager(std::move(*name));
}

void PlayfabManager::OnRoomTicketFailed(backend::BackendError error) {
  if (error.Error == "NotAvailable") {
    engine::Log::Info("PlayfabManager->RoomTicket->none from this backend: only open room servers take the player");
  } else {
    engine::Log::Warning("PlayfabManager->RoomTicket->" + error.GenerateErrorReport());
    if (!renewing_) {
      renewing_ = true;
      StartCoroutine(RenewRoomTicket(kTicketRetrySeconds));
    }
  }
  // Without a ticket the connection still starts: an open room server takes it, another says why not.
  if (auto name = std::exchange(connectAs_, std::nullopt)) StartPhotonManager(std::move(*name));
}

engine::Routine PlayfabManager::RenewRoomTicket(double seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  renewing_ = false;
  RequestRoomTicket();
}

void PlayfabManager::StartPhotonManager(std::string nicname) {
  if (MenuOnline* photon = MenuOnline::Live()) {
    photon->ConnectToRegionMaster(MyPlayfabID, std::move(nicname));
  }
  if (AchievementManager* badges = AchievementManager::Instance.get()) {
    badges->SetAchievement(AchievementManager::AchievementsID::BadgeOnline);
  }
}

engine::Routine PlayfabManager::SetUserData(std::string keyID, std::string data) {
  Queue(keyID, data);
  co_return;
}

bool PlayfabManager::KeepsTextBase(const std::string& keyID) {
  const AppValueController* values = AppValueController::Instance.get();
  return keyID == (values ? values->PlayfabVehicleDatasetText : std::string("VehicleDataset"));
}

bool PlayfabManager::IsBalance(const std::string& keyID) {
  const AppValueController* values = AppValueController::Instance.get();
  const std::string gold = values ? values->PlayfabPlayerGoldText : std::string("RozoZiru");
  const std::string money = values ? values->PlayfabPlayerMoneyText : std::string("PelkMoney");
  return keyID == gold || keyID == money;
}

void PlayfabManager::Queue(const std::string& keyID, const std::string& data) {
  if (PlayfabManager* live = Instance.get()) live->changedThisRun_.insert(keyID);
  UploadOutbox::Put(keyID, data, IsBalance(keyID));
}

void PlayfabManager::RewardOnce(const RewardEvent& event) {
  if (event.gold <= 0 && event.money <= 0) return;
  RewardEvent paid = event;
  paid.gold = std::max(0, paid.gold);
  paid.money = std::max(0, paid.money);
  UploadOutbox::Put(paid.OutboxKey(), paid.OutboxValue(), false);
}

void PlayfabManager::Send(std::vector<UploadOutbox::Entry> entries) {
  UploadOutbox::MarkIssued(entries);
  std::map<std::string, std::string> pairs;
  backend::BackendClient::ExpectedValues ifUnchanged;
  std::optional<CountedRewards> counting;
  for (const UploadOutbox::Entry& entry : entries) {
    if (const std::optional<RewardEvent> event = RewardEvent::FromOutbox(entry.key, entry.value)) {
      // Written only while the account's record is still the one read, so one event is
      // counted by one device.
      if (!counting) counting = counted_;
      counting->Add(event->kind, event->name);
      continue;
    }
    sentUserData.push_back({entry.key, entry.value});
    pairs[entry.key] = entry.value;
    if (const auto known = serverBalances_.find(entry.key); known != serverBalances_.end() && IsBalance(entry.key)) {
      ifUnchanged[entry.key] = known->second;
    }
  }
  sendingCounted_.reset();
  if (counting) {
    sendingCounted_ = counting->Write();
    sentUserData.push_back({CountedRewards::kKey, *sendingCounted_});
    pairs[CountedRewards::kKey] = *sendingCounted_;
    ifUnchanged[CountedRewards::kKey] = countedText_;
  }
  // In the same update, so the server holds the mark exactly when it holds these values.
  sendingMark_ = UploadOutbox::MarkAfter(serverMark_, entries);
  pairs[UploadOutbox::MarkKey()] = sendingMark_;
  inFlight_ = std::move(entries);
  engine::Ref<PlayfabManager> self(*this);
  backend::BackendClient::Get().UpdateUserData(
      std::move(pairs), std::move(ifUnchanged),
      [self](const backend::UpdateUserDataResult& result) {
        if (PlayfabManager* live = self.get()) live->OnUploaded(result);
      },
      [self](const backend::BackendError& error) {
        if (PlayfabManager* live = self.get()) live->OnUploadFailed(error);
      });
}

void PlayfabManager::OnUploaded(backend::UpdateUserDataResult result) {
  if (inFlight_) {
    for (const UploadOutbox::Entry& entry : *inFlight_) {
      const bool balance = IsBalance(entry.key);
      UploadOutbox::Acknowledged(entry, balance);
      if (balance) serverBalances_[entry.key] = entry.value;
      if (KeepsTextBase(entry.key)) UploadOutbox::SetTextBase(entry.key, entry.value);
    }
  }
  inFlight_.reset();
  if (const std::optional<OutboxMark> written = OutboxMark::Read(sendingMark_)) serverMark_ = *written;
  if (sendingCounted_) {
    counted_.Read(*sendingCounted_);
    countedText_ = std::exchange(sendingCounted_, std::nullopt);
  }
  conflictsInRow_ = 0;
  backoffSeconds_ = 0;
  nextAttempt_ = 0;
  SetDataSuccess(result);
}

void PlayfabManager::OnUploadFailed(backend::BackendError error) {
  // The entries stay in the outbox; whether the server applied them its mark tells later.
  inFlight_.reset();
  sendingCounted_.reset();
  if (error.Error == "Conflict") {
    // Another device changed a balance since the last download: download again, merge this
    // device's change onto the server's new value and send that. Only a conflict straight
    // after another waits.
    engine::Log::Info("PlayfabManager->SetDataConflict->a balance changed on the server; downloading again");
    downloadPending_ = true;
    downloadFailed_ = true;
    if (BalanceMerge::ConflictWaits(conflictsInRow_++)) {
      Backoff();
    } else {
      nextAttempt_ = 0;
    }
    return;
  }
  if (error.Error == "NotAuthenticated" && !userID_.empty()) loginNeeded_ = true;
  Backoff();
  ErrorPlayfab(std::move(error));
}

void PlayfabManager::Backoff() {
  backoffSeconds_ = backoffSeconds_ <= 0 ? 1 : std::min(backoffSeconds_ * 2, kMostBackoffSeconds);
  nextAttempt_ = world().time().unscaledTime + backoffSeconds_;
}

void PlayfabManager::SetDataSuccess(backend::UpdateUserDataResult result) {
  engine::Log::Info("PlayfabManager->SetDataSuccess->" + std::to_string(result.DataVersion));
}

engine::Routine PlayfabManager::GetPlayerData() {
  // A request still on its way is answered first, so its acknowledgement never lands on
  // top of the merge.
  while (MyPlayfabID.empty() || inFlight_) co_await engine::NextFrame{};
  RequestUserData();
}

void PlayfabManager::RequestUserData() {
  backend::BackendClient::Get().GetUserData(MyPlayfabID,
                                            To<backend::GetUserDataResult>(*this, &PlayfabManager::GetUserDataSuccess),
                                            ToError(*this, &PlayfabManager::OnDownloadFailed));
}

void PlayfabManager::OnDownloadFailed(backend::BackendError error) {
  if (!downloadPending_) return ErrorPlayfab(std::move(error));  // a later download already answered
  // The outbox waits for a download: an upload without one could overwrite another
  // device's progress. The download is tried again with the backoff.
  downloadFailed_ = true;
  if (error.Error == "NotAuthenticated" && !userID_.empty()) loginNeeded_ = true;
  Backoff();
  ErrorPlayfab(std::move(error));
}

bool PlayfabManager::KeepsLocal(const std::string& keyID) const {
  if (!changedThisRun_.contains(keyID) || !UploadOutbox::Find(keyID)) return false;
  engine::Log::Info("PlayfabManager->UserDataSuccess->" + keyID + " changed on this device; the local value is kept");
  return true;
}

void PlayfabManager::GetUserDataSuccess(std::optional<std::map<std::string, std::string>> data) {
  backend::GetUserDataResult result;
  if (data) {
    auto& records = result.Data.emplace();
    for (auto& [key, value] : *data) records[key] = backend::UserDataRecord{std::move(value)};
  }
  GetUserDataSuccess(std::move(result));
}

void PlayfabManager::GetUserDataSuccess(backend::GetUserDataResult result) {
  downloadPending_ = false;
  if (!result.Data) {
    engine::Log::Info("PlayfabManager->UserDataSuccess->DATA YOK");
    return;
  }
  const auto& data = *result.Data;
  // The values of this device the server already holds leave the outbox, even when their
  // acknowledgement was lost.
  std::optional<OutboxMark> appliedMark;
  serverMark_ = OutboxMark{};
  if (const auto mark = data.find(UploadOutbox::MarkKey()); mark != data.end()) {
    appliedMark = OutboxMark::Read(mark->second.Value);
    if (appliedMark) {
      serverMark_ = *appliedMark;
      std::set<std::string> keys;
      for (const UploadOutbox::Entry& entry : UploadOutbox::Entries()) {
        // An event leaves once the account's record counts it, whichever device's it was.
        if (!RewardEvent::IsOutboxKey(entry.key)) keys.insert(entry.key);
      }
      for (const std::string& key : {AppValueController::Instance ? AppValueController::Instance->PlayfabPlayerGoldText
                                                                    : std::string("RozoZiru"),
                                     AppValueController::Instance ? AppValueController::Instance->PlayfabPlayerMoneyText
                                                                    : std::string("PelkMoney")}) {
        keys.insert(key);
      }
      for (const std::string& key : keys) {
        const bool balance = IsBalance(key);
        if (const std::optional<UploadOutbox::Entry> waiting = UploadOutbox::Find(key);
            waiting && UploadOutbox::Applied(*appliedMark, waiting->order)) {
          engine::Log::Info("PlayfabManager->UserDataSuccess->" + key + (balance ? " " + waiting->value : std::string()) +
                            " of this device is on the account already: not applied again");
        }
        if (const std::optional<int> held = UploadOutbox::ResolveByMark(key, *appliedMark, balance); held && balance) {
          UploadOutbox::SetBase(key, *held);
        }
      }
      if (UploadOutbox::Forked(*appliedMark)) {
        // A copy of this store (a backup put back, a folder copied whole) went on under this
        // device's name: this copy takes a name of its own, and the other's mark stays its own.
        engine::Log::Info(
            "PlayfabManager->UserDataSuccess->this device's mark holds changes this store never made; this copy of "
            "the store goes on as a new device");
        UploadOutbox::NewDevice();
        serverMark_ = OutboxMark{};
      }
    }
  }
  ReadCounted(data);
  std::map<std::string, long long> countedElsewhere = SettleEvents(appliedMark);
  auto find = [&](const std::string& key) -> const std::string* {
    const auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second.Value;
  };
  // The key names are the holder's fields; without it, their usual values.
  const AppValueController* names = AppValueController::Instance.get();
  auto key = [&](std::string AppValueController::*field, const char* usual) {
    return names ? names->*field : std::string(usual);
  };
  if (VehicleDatasetManager::Instance) {
    const std::string collection = key(&AppValueController::PlayfabVehicleDatasetText, "VehicleDataset");
    if (const std::string* text = find(collection)) {
      const std::optional<std::string> base = UploadOutbox::TextBase(collection);
      VehicleDatasetManager::Instance->PlayfabGetData(*text, UploadOutbox::Find(collection).has_value(),
                                                      base ? std::optional<std::string_view>(*base) : std::nullopt);
      UploadOutbox::SetTextBase(collection, *text);
    }
  }
  if (MenuCareer* career = MenuCareer::Live()) {
    if (const std::string* text = find(key(&AppValueController::PlayfabParkSystemDatasetText, "ParkSystemDataset"))) {
      career->PlayfabGetData(*text);
    }
  }
  if (MenuCareer* career = MenuCareer::Live()) {
    if (const std::string* text = find(key(&AppValueController::PlayfabParkSystemLevelIndexText, "ParkSystemLevelIndex"))) {
      career->PlayfabGetDataLevelIndex(*text);
    }
  }
  if (AchievementManager::Instance) {
    if (const std::string* text = find(key(&AppValueController::PlayfabAchievementDatasetText, "AchievementDataset"))) {
      AchievementManager::Instance->PlayfabGetData(*text);
    }
  }
  DailyRewardTimeManager::TakeAccountPlace(find(DailyRewardPlace::kKey), daysCountedElsewhere_);
  // The keys whose owners stand above this floor.
  for (const auto& [downloaded, record] : data) BackendUpload::Downloaded(downloaded, record.Value);
  AppValueController* values = AppValueController::Instance.get();
  if (!values) return;
  MergeBalance(data, true, countedElsewhere[values->PlayfabPlayerGoldText]);
  MergeBalance(data, false, countedElsewhere[values->PlayfabPlayerMoneyText]);
  if (const std::string* text = find(values->PlayfabPlayerDataText); text && !KeepsLocal(values->PlayfabPlayerDataText)) {
    values->PlayfabGetPlayerData(*text);
  }
}

void PlayfabManager::MergeBalance(const std::map<std::string, backend::UserDataRecord>& data, bool Gold,
                                  long long countedElsewhere) {
  AppValueController* values = AppValueController::Instance.get();
  const std::string& key = Gold ? values->PlayfabPlayerGoldText : values->PlayfabPlayerMoneyText;
  const auto it = data.find(key);
  // Even a text that does not read as a balance is what an upload must find unchanged.
  serverBalances_[key] = it == data.end() ? std::nullopt : std::optional<std::string>(it->second.Value);
  const int local = AppValueController::StoredBalance(Gold ? values->GOLDName : values->MONEYName);
  const std::optional<int> server =
      it == data.end() ? std::nullopt : AppValueController::ParseBalance(it->second.Value, key);
  if (!server) {
    // Nothing of the account's to add to: only the payments it had counted are taken back.
    if (countedElsewhere <= 0) return;
    const std::string kept = std::to_string(std::max<long long>(0, local - countedElsewhere));
    values->PlayfabGetData(kept, Gold);
    Queue(key, kept);
    return;
  }
  // The server's value plus what changed here since this device last knew the server's.
  const int firstRun = Gold ? AppValueController::kFirstRunGOLD : AppValueController::kFirstRunMONEY;
  const int base = UploadOutbox::Base(key).value_or(firstRun);
  const BalanceMerge::Result merge = BalanceMerge::Merge(*server, local, base, countedElsewhere);
  if (merge.raisedToZero) {
    engine::Log::Warning("PlayfabManager->UserDataSuccess->" + key + " merged below 0 reads as 0");
  }
  if (merge.differs) {
    engine::Log::Info("PlayfabManager->UserDataSuccess->" + key + " " + std::to_string(*server) + " on the server, " +
                      std::to_string(merge.merged) + " with the changes made here");
  }
  UploadOutbox::SetBase(key, *server);
  values->PlayfabGetData(std::to_string(merge.merged), Gold);
  if (BalanceMerge::NeedsUpload(merge, UploadOutbox::Find(key).has_value())) Queue(key, std::to_string(merge.merged));
}

void PlayfabManager::ReadCounted(const std::map<std::string, backend::UserDataRecord>& data) {
  const auto it = data.find(CountedRewards::kKey);
  countedText_ = it == data.end() ? std::nullopt : std::optional<std::string>(it->second.Value);
  if (it != data.end()) {
    if (counted_.Read(it->second.Value)) return;
    engine::Log::Warning("PlayfabManager->UserDataSuccess->" + std::string(CountedRewards::kKey) +
                         " does not read; the account's career and badges tell what it counted");
  }
  // An account from before events were counted: what its career and badges show as done was
  // paid there.
  counted_ = CountedRewards{};
  const AppValueController* names = AppValueController::Instance.get();
  const std::string levelKey = names ? names->PlayfabParkSystemLevelIndexText : std::string("ParkSystemLevelIndex");
  if (const auto level = data.find(levelKey); level != data.end()) {
    const std::string& text = level->second.Value;
    long long reached = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), reached);
    if (ec == std::errc() && ptr == text.data() + text.size() && reached > 0) {
      counted_.AddRun(RewardEvent::kLevel, 0, reached - 1);
    }
  }
  const std::string badgeKey = names ? names->PlayfabAchievementDatasetText : std::string("AchievementDataset");
  if (const auto badges = data.find(badgeKey); badges != data.end()) {
    AchievementDataset list;
    int skipped = 0;
    std::string error;
    if (AchievementManager::ReadDataset(badges->second.Value, list, skipped, error)) {
      std::map<AchievementsID, int> seen;
      for (const Achievements& entry : list.achievements) {
        const int nth = seen[entry.achievementsID]++;
        if (entry.isCompleted) counted_.Add(RewardEvent::kBadge, RewardEvent::BadgeName(entry.achievementsID, nth));
      }
    }
  }
}

std::map<std::string, long long> PlayfabManager::SettleEvents(const std::optional<OutboxMark>& mark) {
  const AppValueController* names = AppValueController::Instance.get();
  const std::string gold = names ? names->PlayfabPlayerGoldText : std::string("RozoZiru");
  const std::string money = names ? names->PlayfabPlayerMoneyText : std::string("PelkMoney");
  std::map<std::string, long long> elsewhere;
  daysCountedElsewhere_ = 0;
  for (const UploadOutbox::Entry& entry : UploadOutbox::Entries()) {
    if (!RewardEvent::IsOutboxKey(entry.key)) continue;
    const std::optional<RewardEvent> event = RewardEvent::FromOutbox(entry.key, entry.value);
    if (event && !counted_.Has(event->kind, event->name)) continue;  // still this device's to count
    UploadOutbox::Drop(entry);
    if (!event) continue;
    if (mark && UploadOutbox::Applied(*mark, entry.order)) {
      engine::Log::Info("PlayfabManager->UserDataSuccess->" + event->kind + " " + event->name +
                        " was counted with this device's own upload: its " + std::to_string(event->money) +
                        " money and " + std::to_string(event->gold) + " gold are on the account already");
      continue;
    }
    elsewhere[gold] += event->gold;
    elsewhere[money] += event->money;
    if (event->kind == RewardEvent::kDay) ++daysCountedElsewhere_;
    engine::Log::Info("PlayfabManager->UserDataSuccess->" + event->kind + " " + event->name +
                      " was counted on the account before: its " + std::to_string(event->money) + " money and " +
                      std::to_string(event->gold) + " gold paid here are not added again");
  }
  return elsewhere;
}

void PlayfabManager::ErrorPlayfab(backend::BackendError error) {
  engine::Log::Warning("PlayfabManager->ErrorPlayfab->" + error.GenerateErrorReport());
}
