#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The career record holder. So far only what the backend's download hands it, which the career
// does not apply.
class ParkLevelController : public engine::Component {
 public:
  static engine::Ref<ParkLevelController> Instance;

  void Awake() override;

  void PlayfabGetData(std::string dataJSON);
  void PlayfabGetDataLevelIndex(std::string dataJSON);
};
