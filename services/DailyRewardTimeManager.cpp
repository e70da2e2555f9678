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
#include "services/PurchaserIAPStore.h"

engine::Ref<DailyRewardTimeManager> DailyRewardTimeManager::Instance;

namespace {

using prefs::PlayerPrefs;

// Rewards that can be claimed in the calendar's run of days.
constexpr int kLastClaimableCount = 12;

std::string CheckName(DailyRewardTimeManager::DailyRewardCheck check) {
  return std::string(engine::EnumName(check));
}

}  // namespace

DailyRewardTimeManager::DailyRewardTimeManager()
    : URLTime(GameSettings::Get("TimeServiceHost") + std::string(kTimePath)) {}

void DailyRewardTimeManager::Awake() {
  if (ClaimPersistentInstance(Instance, *this)) DailyRewardGate::Claim(*this);
}

void DailyRewardTimeManager::Start() {
  if (Instance.get() != this) return;
  StartCoroutine(GetTime());
}

void DailyRewardTimeManager::Update() {
  if (!TimerActive) return;
  timerCount -= engine::Time::deltaTime();
  if (timerCount <= 0) {
    TimerActive = false;
    timerCount = timerMax;
    StartCoroutine(GetTime());
  }
}

engine::Routine DailyRewardTimeManager::GetTime() {
  auto reply = std::make_shared<std::optional<http::HttpResponse>>();
  http::HttpClient::Get()->SendGet(URLTime, [reply](http::HttpResponse answer) { *reply = std::move(answer); });
  // A named awaitable: a temporary one in the co_await would lose its captured reply.
  engine::WaitUntil answered([reply] { return reply->has_value(); });
  co_await answered;
  const http::HttpResponse response = **reply;
  if (!response.ok) {
    engine::Log::Error("Error -> URLTime");
    StartRetryCountdown();
    co_return;
  }
  if (response.body.empty()) {
    engine::Log::Error("Error -> URLTime -> NULL");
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
    engine::Log::Error("Error -> URLTime -> NULL -> no date in the reply");
    StartRetryCountdown();
    co_return;
  }
  engine::Log::Info("Success -> URLTime");
  ReadDate(date);
}

void DailyRewardTimeManager::ReadDate(const std::string& date) {
  DateTime = date;
  engine::Log::Info("timeJson->" + DateTime);
  const std::string saved = PlayerPrefs::GetString(DaySaveText);
  if (saved.empty()) {
    // No reward on the first day.
    PlayerPrefs::SetString(DaySaveText, DateTime);
    PlayerPrefs::SetString(GetDailyRewardText, CheckName(DailyRewardCheck::No));
    PlayerPrefs::SetInt(DayCountText, DayCount);
    CloseButtonActive = true;
    DailyRewardActive = false;
  } else {
    DayCount = PlayerPrefs::GetInt(DayCountText);
    // Dates "yyyy-MM-dd" order as texts. Only a later one is a new day: a reply of an earlier
    // day (a stale answer, another time zone's server) must not hand out a reward again.
    // A stored text that is no date (never written by this clock) gives way to the real one.
    if (!IsDate(saved) || DateTime > saved) {
      PlayerPrefs::SetString(DaySaveText, DateTime);
      PlayerPrefs::SetString(GetDailyRewardText, CheckName(DailyRewardCheck::Yes));
      DailyRewardActive = DayCount <= kLastClaimableCount;
      CloseButtonActive = !DailyRewardActive;
      StartNewStoreVideoDay();
    } else {
      const bool pending = PlayerPrefs::GetString(GetDailyRewardText).find(CheckName(DailyRewardCheck::Yes)) !=
                           std::string::npos;
      DailyRewardActive = pending && DayCount <= kLastClaimableCount;
      CloseButtonActive = !DailyRewardActive;
    }
  }
  CheckRentVehicleTime();
  CheckModeTimers();
}

void DailyRewardTimeManager::StartRetryCountdown() {
  TimerActive = true;
  timerCount = timerMax;
}

void DailyRewardTimeManager::StartNewStoreVideoDay() { PurchaserIAPStore::StartNewVideoDay(); }

void DailyRewardTimeManager::SaveTime() {
  // The stored day never goes back, or the day after it would count as new a second time.
  const std::string saved = PlayerPrefs::GetString(DaySaveText);
  if (!IsDate(saved) || DateTime > saved) PlayerPrefs::SetString(DaySaveText, DateTime);
}

void DailyRewardTimeManager::SetDayCount() {
  DayCount = PlayerPrefs::GetInt(DayCountText) + 1;
  PlayerPrefs::SetInt(DayCountText, DayCount);
  if (AchievementManager* badges = AchievementManager::Instance.get()) badges->CheckAchievementData();
}

void DailyRewardTimeManager::DailyRewardReset() {
  CloseButtonActive = true;
  DailyRewardActive = false;
  PlayerPrefs::SetString(GetDailyRewardText, CheckName(DailyRewardCheck::No));
}

void DailyRewardTimeManager::CheckRentVehicleTime() {
  // The garage lives only in the menu scene.
  if (MenuGarage* garage = MenuGarage::Live()) garage->RentDriveCheck();
}

void DailyRewardTimeManager::CheckModeTimers() {
  if (MenuCareer* career = MenuCareer::Live()) career->CheckModeActive();
}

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
  if (IsDate(device) && DayNumber(date) - DayNumber(device) > kMostDaysAheadOfDevice) {
    engine::Log::Error("Error -> URLTime -> " + date + " is too far past this device's date " + device);
    return {};
  }
  return date;
}

long long DailyRewardTimeManager::DayNumber(std::string_view date) {
  // Days since 1970-01-01 of a checked "yyyy-MM-dd" (the civil-from-days count).
  auto number = [&date](std::size_t at, std::size_t n) {
    long long v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  long long y = number(0, 4);
  const long long m = number(5, 2);
  const long long d = number(8, 2);
  y -= m <= 2 ? 1 : 0;
  const long long era = y / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool DailyRewardTimeManager::IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  auto number = [&text](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}
