#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The career record holder. So far only what the backend's download hands it, which the career
// does not apply.
class ParkLevelController : public engine::Component {
 public:
  enum class GameModeList : int { CAREER, DRIFT, FREE };
  enum class ModeActive : int { Open, Locked };

  static engine::Ref<ParkLevelController> Instance;

  // Keys of the two modes a rewarded video opens for the day: "Open" / "Locked", and the day
  // stamp "yyyy-MM-dd" of the opening.
  std::string DriftModeActiveText = "DriftModeActive";
  std::string FreeModeActiveText = "FreeModeActive";
  std::string DriftModeTimerText = "DriftModeTimer";
  std::string FreeModeTimerText = "FreeModeTimer";

  // Season of the current level, 0-based, and the share of it done, 0 to 100.
  int SeasonIndex = 0;
  float SeasonPercentiles = 0;

  void Awake() override;

  void PlayfabGetData(std::string dataJSON);
  void PlayfabGetDataLevelIndex(std::string dataJSON);
  // Re-reads the career record; the season values stay as they are until the career exists.
  void GetParkSystem();
  // Re-locks the modes opened on an earlier day; the day stamps come with the career. Runs so far:
  int CheckModeActiveRuns = 0;
  void CheckModeActive();
};

constexpr std::array<std::string_view, 3> EnumNames(ParkLevelController::GameModeList) {
  return {"CAREER", "DRIFT", "FREE"};
}
constexpr std::array<std::string_view, 2> EnumNames(ParkLevelController::ModeActive) { return {"Open", "Locked"}; }
