#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The persistent manager of the rendering budget: quality level, resolution cap, the very-low
// device rule and the frame-rate target.
class AutoQualityDetect : public engine::Component {
 public:
  static engine::Ref<AutoQualityDetect> Instance;

  bool veryLowDeviceActive = false;
  int veryLowDeviceWidthMinLimit = 1920;
  int veryLowDeviceRAMMinLimit = 4500;

  void Awake() override;

  // Applies the stored "QualityIndex", the resolution for it and the very-low rule.
  void QualityChange();
};
