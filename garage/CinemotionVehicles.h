#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class VehicleManager;

// Showcase of one car: runs its parts, wheels, neons and skins through the catalogue on timers,
// as previews only. Each cycle can be switched on and off while the scene runs.
class CinemotionVehicles : public engine::Component {
 public:
  bool SpoilerAnimEnable = true;
  float SpoilerAnimWaitTime = 1;
  bool RoofAnimEnable = true;
  float RoofAnimWaitTime = 1;
  bool WheelAnimEnable = true;
  float WheelAnimWaitTime = 1;
  bool WheelColorChangeEnable = false;
  int WheelColorMatIndex = 0;
  bool NeonAnimEnable = true;
  float NeonAnimWaitTime = 1;
  bool SkinAnimEnable = true;
  float SkinAnimWaitTime = 1;
  engine::RoutineHandle SpoilerIEnumerator;
  engine::RoutineHandle RoofIEnumerator;
  engine::RoutineHandle WheelIEnumerator;
  engine::RoutineHandle NeonIEnumerator;
  engine::RoutineHandle SkinIEnumerator;
  float CamberFrontSlider = 5;
  float CamberRearSlider = 5;
  float FrontHeightSlider = 0.05f;
  float RearHeightSlider = 0.05f;
  engine::Ref<VehicleManager> vehicleManager;  // the car on this object, found at run time

  void Update() override;

  engine::Routine SpoilerAnim();
  engine::Routine RoofAnim();
  engine::Routine WheelAnim();
  engine::Routine NeonAnim();
  engine::Routine SkinAnim();

 private:
  void Keep(engine::RoutineHandle& handle, bool enabled, engine::Routine (CinemotionVehicles::*cycle)());
};
