#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// A traffic light: one of its three lamps (red, yellow, green: children 0 to 2 of the lamp
// holder) lit at a time, red, yellow, green and red again, for ever. Cars are held by what a
// lit lamp carries, not by any call.
class TrafficLightsController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> TrafficLightModel;
  float redLightTime = 5;
  float yellowLightTime = 1.5f;
  float greenLightTime = 10;
  int indexLight = 0;
  bool GreenActive = false;

  void Start() override;
  engine::Routine LightCycle();
};
