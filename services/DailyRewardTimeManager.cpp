/*
 * Asks for today's date and turns it into the state of the daily calendar. Start runs GetTime,
 * which takes the reply of a time service or of the device's own clock; DateOfReply checks it, and
 * ReadDate compares it with the stored day and updates the player prefs and the calendar's two
 * flags. A failed reading starts a countdown that Update runs down before asking again.
 * SetDayCount and DailyRewardReset record a claim, while TakeAccountPlace merges in the account's
 * calendar. The prefs hold the lasting state, and the fields mirror it for the running game.
 */
#include "services/DailyRewardTimeManager.h"

#include <memory>
#include <optional>
#include <utility>

#include "frame/GameSettings.h"
#include "frame/MenuCareer.h"
#include "frame/MenuGarage.h"
#include "platform/device/LocalDate.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardPlace.h"
#include "services/DailyRewardRule.h"
#include "services/PlayfabManager.h"
#include "services/PurchaserIAPStore.h"
#include "services/UploadOutbox.h"

engine::Ref<DailyRewardTimeManager> DailyRewardTimeManager::Instance;

namespace {

using prefs::PlayerPrefs;

// The stored check is written and searched for by this name, so renaming an enumerator would make
// checks already stored unreadable.
std::string CheckName(DailyRewardTimeManager::DailyRewardCheck check) {
  return std::string(engine::EnumName(check));
}

}  // namespace

DailyRewardTimeManager::DailyRewardTimeManager()
    : URLTime(TimeUrl(GameSettings::Get("TimeServiceHost"), GameSettings::Get("BackendHost"))) {}

std::string DailyRewardTimeManager::TimeUrl(std::string_view timeServiceHost, std::string_view backendHost) {
  // The built-in account has no server to ask: the device's clock is the only one there is.
  const std::string_view host = !timeServiceHost.empty() ? timeServiceHost : backendHost;
  // The empty address tells GetTime to take DeviceReply instead of sending a request.
  if (host.empty()) return {};
  std::string url(host);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + std::string(kTimePath);
}

// Shaped like the time service's answer, so the device's date passes through the same checks in
// DateOfReply. The time of day is only filler, as just the first ten characters are used.
std::string DailyRewardTimeManager::DeviceReply() {
  json::Value reply = json::Value::object();
  reply["datetime"] = device::LocalDate() + "T00:00:00";
  return json::Dump(reply);
}

void DailyRewardTimeManager::Awake() {
  if (ClaimPersistentInstance(Instance, *this)) DailyRewardGate::Claim(*this);
}

void DailyRewardTimeManager::Start() {
  // Only the claimed instance may read the date, or two clocks would write the same stored keys.
  if (Instance.get() != this) return;
  StartCoroutine(GetTime());
}

void DailyRewardTimeManager::Update() {
  if (!TimerActive) return;
  timerCount -= engine::Time::deltaTime();
  if (timerCount <= 0) {
    // Cleared before the request starts, so the frames spent waiting for the answer do not start
    // more of them. Only a failed reading sets it again.
    TimerActive = false;
    timerCount = timerMax;
    StartCoroutine(GetTime());
  }
}

engine::Routine DailyRewardTimeManager::GetTime() {
  // Shared with the reply callback, which may run after this function has suspended and needs a
  // place to write that is still alive.
  auto reply = std::make_shared<std::optional<http::HttpResponse>>();
  if (URLTime.empty()) {
    *reply = http::HttpResponse::Success(DeviceReply());
  } else {
    http::HttpClient::Get()->SendGet(URLTime, [reply](http::HttpResponse answer) { *reply = std::move(answer); });
  }
  // A named awaitable: a temporary one in the co_await would lose its captured reply.
  engine::WaitUntil answered([reply] { return reply->has_value(); });
  co_await answered;
  const http::HttpResponse response = **reply;
  if (!response.ok) {
    LogFailure("Error -> URLTime");
    StartRetryCountdown();
    co_return;
  }
  if (response.body.empty()) {
    LogFailure("Error -> URLTime -> NULL");
    StartRetryCountdown();
    co_return;
  }
  TimerActive = false;
  timerCount = timerMax;
  timeData = response.body;

  // The date becomes a stored value and other features' day stamps, so only a real date
  // is taken; anything else counts as a failed reading and is tried again.
  const std::string date = DateOfReply(timeData);
  if (date.empty()) {
    LogFailure("Error -> URLTime -> NULL -> no date in the reply");
    StartRetryCountdown();
    co_return;
  }
  lastFailure_.clear();
  engine::Log::Info("Success -> URLTime");
  ReadDate(date);
}

// Moves the stored day and check to this date when it is the first or a later one, then sets the
// flags. The same or an earlier date writes nothing: with 2026-12-20 stored, a reading of
// 2026-12-19 leaves the prefs alone.
void DailyRewardTimeManager::ReadDate(const std::string& date) {
  DateTime = date;
  engine::Log::Info("timeJson->" + DateTime);
  const std::string saved = PlayerPrefs::GetString(DaySaveText);
  // A first day's count is 0, unless the account's place was taken before the first reading.
  DayCount = PlayerPrefs::GetInt(DayCountText);
  const std::string check = saved.empty() ? std::string() : PlayerPrefs::GetString(GetDailyRewardText);
  const bool pending = check.find(CheckName(DailyRewardCheck::Yes)) != std::string::npos;
  const DailyRewardRule::Today today = DailyRewardRule::Read(saved, DateTime, DayCount, pending);
  if (today.firstDay) {
    PlayerPrefs::SetString(DaySaveText, DateTime);
    PlayerPrefs::SetString(GetDailyRewardText, CheckName(DailyRewardCheck::No));
    PlayerPrefs::SetInt(DayCountText, DayCount);
  } else if (today.newDay) {
    PlayerPrefs::SetString(DaySaveText, DateTime);
    // The stored Yes keeps the reward waiting over a restart on the same day, when newDay is
    // false, until DailyRewardReset writes No.
    PlayerPrefs::SetString(GetDailyRewardText, CheckName(DailyRewardCheck::Yes));
  }
  CloseButtonActive = today.closeButtonActive;
  DailyRewardActive = today.rewardActive;
  // The very first day does not count as new, so it starts no video day.
  if (today.newDay) StartNewStoreVideoDay();
  CheckRentVehicleTime();
  CheckModeTimers();
}

void DailyRewardTimeManager::LogFailure(const std::string& line) {
  // Retried every few seconds, for good without a time host: the same failure again says nothing new.
  if (line == lastFailure_) return;
  lastFailure_ = line;
  engine::Log::Error(line);
}

void DailyRewardTimeManager::StartRetryCountdown() {
  TimerActive = true;
  timerCount = timerMax;
}

void DailyRewardTimeManager::StartNewStoreVideoDay() { PurchaserIAPStore::StartNewVideoDay(); }

void DailyRewardTimeManager::SaveTime() {
  // The stored day never goes back, or the day after it would count as new a second time.
  if (DailyRewardRule::StoredDayMoves(PlayerPrefs::GetString(DaySaveText), DateTime)) {
    PlayerPrefs::SetString(DaySaveText, DateTime);
  }
}

void DailyRewardTimeManager::SetDayCount() {
  // Counts on from the stored value, not the field, and stores the result before the badges are
  // checked, since a badge may mirror the claimed days.
  DayCount = PlayerPrefs::GetInt(DayCountText) + 1;
  PlayerPrefs::SetInt(DayCountText, DayCount);
  if (AchievementManager* badges = AchievementManager::Instance.get()) badges->CheckAchievementData();
}

void DailyRewardTimeManager::DailyRewardReset() {
  CloseButtonActive = true;
  DailyRewardActive = false;
  // Without the stored No, the next reading of the same day would find the reward pending and open
  // it again.
  PlayerPrefs::SetString(GetDailyRewardText, CheckName(DailyRewardCheck::No));
}

// Takes the count from the prefs and the current reading as the date of the claim, so SetDayCount
// has to run first for the newest claim to be included.
void DailyRewardTimeManager::UploadPlace() const {
  PlayfabManager::Queue(DailyRewardPlace::kKey, DailyRewardPlace{PlayerPrefs::GetInt(DayCountText), DateTime}.Write());
}

// Merges the account's calendar into the stored one and, when a clock exists, into its fields. It
// works without a clock too, on the literal key names, which must then match the clock's own.
void DailyRewardTimeManager::TakeAccountPlace(const std::string* accountText, int refusedClaims) {
  DailyRewardTimeManager* clock = Instance.get();
  const std::string daySaveKey = clock ? clock->DaySaveText : std::string("DaySave");
  const std::string dayCountKey = clock ? clock->DayCountText : std::string("DayCount");
  const std::string checkKey = clock ? clock->GetDailyRewardText : std::string("GetDailyReward");
  std::optional<DailyRewardPlace> account;
  // A null text and one that does not read both leave account empty, which Take weighs as a count
  // of 0 with no claim date.
  if (accountText) {
    account = DailyRewardPlace::Read(*accountText);
    if (!account) {
      engine::Log::Warning("DailyRewardTimeManager->" + std::string(DailyRewardPlace::kKey) +
                           " of the account does not read; this device's calendar is kept");
    }
  }
  std::optional<DailyRewardPlace> waiting;
  if (const std::optional<UploadOutbox::Entry> entry = UploadOutbox::Find(DailyRewardPlace::kKey)) {
    waiting = DailyRewardPlace::Read(entry->value);
  }
  const std::string yes = CheckName(DailyRewardCheck::Yes);
  const DailyRewardPlace::Local local{PlayerPrefs::GetInt(dayCountKey), PlayerPrefs::GetString(daySaveKey),
                                      PlayerPrefs::GetString(checkKey).find(yes) != std::string::npos};
  // With 5 claims here, 1 of them refused, and 7 in the account, Take lowers 5 to 4 and then
  // raises it to 7. An upload follows only if a place still waits to be sent or this device's
  // count is the larger.
  const DailyRewardPlace::Taken taken = DailyRewardPlace::Take(account, local, refusedClaims, waiting);
  const bool changed = taken.local.dayCount != local.dayCount || taken.local.daySave != local.daySave ||
                       taken.local.pending != local.pending;
  if (changed) {
    engine::Log::Info("DailyRewardTimeManager->the account's calendar is taken: " +
                      std::to_string(taken.local.dayCount) + " claimed");
    PlayerPrefs::SetInt(dayCountKey, taken.local.dayCount);
    PlayerPrefs::SetString(daySaveKey, taken.local.daySave);
    PlayerPrefs::SetString(checkKey, CheckName(taken.local.pending ? DailyRewardCheck::Yes : DailyRewardCheck::No));
  }
  if (taken.upload) {
    // Sends the date of the last claim, not the stored day, which may be a day on which nothing
    // was claimed. It stands before the return below because the account can lack something even
    // when nothing changed here.
    PlayfabManager::Queue(DailyRewardPlace::kKey, DailyRewardPlace{taken.local.dayCount, taken.lastClaim}.Write());
  }
  if (!changed || !clock) return;
  clock->DayCount = taken.local.dayCount;
  // After a reading the stored day is today's or later: the reward waits only as stored now.
  if (!clock->DateTime.empty()) {
    const DailyRewardRule::Today today =
        DailyRewardRule::Read(taken.local.daySave, clock->DateTime, taken.local.dayCount, taken.local.pending);
    // A day that would still count as new opens no reward here, as ReadDate is what moves the
    // stored day and marks its reward.
    clock->DailyRewardActive = today.rewardActive && !today.newDay;
    clock->CloseButtonActive = !clock->DailyRewardActive;
  }
  if (AchievementManager* badges = AchievementManager::Instance.get()) badges->CheckAchievementData();
}

void DailyRewardTimeManager::CheckRentVehicleTime() {
  // The garage lives only in the menu scene.
  if (MenuGarage* garage = MenuGarage::Live()) garage->RentDriveCheck();
}

void DailyRewardTimeManager::CheckModeTimers() {
  if (MenuCareer* career = MenuCareer::Live()) career->CheckModeActive();
}

// Gives the date part of the reply, "2026-12-20" for "2026-12-20T08:15:00", or an empty text for
// anything unusable, which GetTime treats as a failed reading.
std::string DailyRewardTimeManager::DateOfReply(const std::string& reply) {
  const std::optional<json::Value> parsed = json::Parse(reply);
  if (!parsed || !parsed->is_object()) return {};
  const auto it = parsed->find("datetime");
  if (it == parsed->end() || !it->is_string()) return {};
  const std::string& text = it->get_ref<const std::string&>();
  if (text.size() < 10 || !IsDate(std::string_view(text).substr(0, 10))) return {};
  std::string date = text.substr(0, 10);
  // A stored day past the real one locks the calendar until that day comes: a date far
  // beyond this device's own is no reading.
  const std::string device = device::LocalDate();
  // Only dates ahead are limited, and a gap of exactly the limit still passes. An earlier date
  // gets through here, but StoredDayMoves keeps it from moving the stored day. If the device's own
  // date does not read, no limit applies.
  if (IsDate(device) && DayNumber(date) - DayNumber(device) > kMostDaysAheadOfDevice) {
    engine::Log::Error("Error -> URLTime -> " + date + " is too far past this device's date " + device);
    return {};
  }
  return date;
}

// Does not check its text, so call it only with one that IsDate accepts.
long long DailyRewardTimeManager::DayNumber(std::string_view date) { return DailyRewardRule::DayNumber(date); }

bool DailyRewardTimeManager::IsDate(std::string_view text) { return DailyRewardRule::IsDate(text); }
