#pragma once
#include <array>
#include <string>
#include <string_view>

#include "frame/DailyRewardGate.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The daily clock: today's date from the time service, and whether today's calendar reward can
// be claimed. Each successful reading also expires the day-bound rentals and modes.
class DailyRewardTimeManager : public engine::Component, public DailyRewardGate {
 public:
  bool IsDailyRewardActive() const override { return DailyRewardActive; }
  void AllowDailyRewardClose() override { CloseButtonActive = true; }

  enum class DailyRewardCheck : int { Yes, No };

  static constexpr std::string_view kTimePath = "/api/timezone/America/New_York";
  static engine::Ref<DailyRewardTimeManager> Instance;

  // The time service's URL: the "TimeServiceHost" setting's, else the signed-in backend's
  // ("BackendHost"), which answers the same request; empty with neither: the date is the
  // device's own.
  std::string URLTime;
  std::string timeData;
  std::string DaySaveText = "DaySave";
  std::string DayCountText = "DayCount";
  std::string GetDailyRewardText = "GetDailyReward";
  int DayCount = 0;
  bool CloseButtonActive = false;
  bool DailyRewardActive = false;
  bool TimerActive = false;
  float timerMax = 5;
  float timerCount = 0;
  // "yyyy-MM-dd" of the time service; empty until fetched.
  std::string DateTime;

  DailyRewardTimeManager();

  void Awake() override;
  void Start() override;
  void Update() override;

  // One reading of the date; the retry countdown starts it again after a failure.
  engine::Routine GetTime();
  void SaveTime();
  void SetDayCount();
  void DailyRewardReset();
  void CheckRentVehicleTime();
  void CheckModeTimers();

  // The calendar's place is the account's: a claim sends it, and the download hands over the
  // account's (`accountText` null when it has none) with the number of this device's claims
  // whose date another device had claimed first.
  void UploadPlace() const;
  static void TakeAccountPlace(const std::string* accountText, int refusedClaims);

  static std::string TimeUrl(std::string_view timeServiceHost, std::string_view backendHost);
  // The device's own date in the time reply's form.
  static std::string DeviceReply();

  // A real calendar date "yyyy-MM-dd" (digits only, month 1-12, day within its month).
  static bool IsDate(std::string_view text);
  // The date at the start of the reply's "datetime", or "" when the reply has no real date
  // or one more than kMostDaysAheadOfDevice past this device's date.
  static std::string DateOfReply(const std::string& reply);
  static constexpr long long kMostDaysAheadOfDevice = 731;
  // Days since 1970-01-01 of a real date.
  static long long DayNumber(std::string_view date);

 private:
  // Logs a failed reading unless it is the one logged last; a success starts afresh.
  void LogFailure(const std::string& line);
  void StartRetryCountdown();
  void StartNewStoreVideoDay();
  void ReadDate(const std::string& date);

  std::string lastFailure_;
};

constexpr std::array<std::string_view, 2> EnumNames(DailyRewardTimeManager::DailyRewardCheck) { return {"Yes", "No"}; }
