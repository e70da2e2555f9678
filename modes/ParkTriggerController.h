#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

// The parking spot of a career level. The car counts as parked once its four corner sensors
// have stayed inside the spot's trigger volume for a second; the spot then reports the win
// once. Meanwhile it colours itself by how many corners are in and keeps the chase camera
// from orbiting while the car is partly inside.
class ParkTriggerController : public engine::Component {
 public:
  bool frontLeft = false;
  bool frontRight = false;
  bool backLeft = false;
  bool backRight = false;
  // Time left before the report; 0 at creation, so a car already standing in a new spot
  // reports at once.
  float timer = 0;
  std::string FrontLeftTriggerName = "FrontLeftTrigger";
  std::string FrontRightTriggerName = "FrontRightTrigger";
  std::string BackLeftTriggerName = "BackLeftTrigger";
  std::string BackRightTriggerName = "BackRightTrigger";
  bool counterActive = false;
  engine::Ref<engine::GameObject> ParkAreaUpArrow;
  engine::Ref<ui::Image> UIParkArea;
  engine::Ref<engine::GameObject> ParkAlan;
  // 0: no corner inside; 1: some; 2: all four.
  std::vector<engine::Color> uiColorList;
  // The spot has reported; a new spot is made for every attempt.
  bool parking = false;

  // Entering counts as staying: the first physics step of an overlap only reports an enter.
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerStay(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  void Update() override;

  void ParkActive();

 private:
  void MarkCorners(const std::string& colliderName, bool inside);
  void ShowCorners(int colorIndex, bool anyInside);
};
