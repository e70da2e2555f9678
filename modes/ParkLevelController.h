#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The career record holder. So far only what the backend's download hands it, which the career
// does not apply.
class ParkLevelController : public engine::Component {
 public:
  static engine::Ref<ParkLevelController> Instance;

  // Season of the current level, 0-based, and the share of it done, 0 to 100.
  int SeasonIndex = 0;
  float SeasonPercentiles = 0;

  void Awake() override;

  void PlayfabGetData(std::string dataJSON);
  void PlayfabGetDataLevelIndex(std::string dataJSON);
  // Re-reads the career record; the season values stay as they are until the career exists.
  void GetParkSystem();
};
