#pragma once
#include <array>
#include <string>

#include "modes/ModeStoriesList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

// A mission start spot: a bay of one story. When the car has stood with all four corner
// sensors inside for 1 s it offers that story's current level; leaving withdraws the offer.
class ModeTriggerController : public engine::Component {
 public:
  bool frontLeft = false;
  bool frontRight = false;
  bool backLeft = false;
  bool backRight = false;
  float timer = 0;  // seconds left before the offer
  std::string FrontLeftTriggerName = "FrontLeftTrigger";
  std::string FrontRightTriggerName = "FrontRightTrigger";
  std::string BackLeftTriggerName = "BackLeftTrigger";
  std::string BackRightTriggerName = "BackRightTrigger";
  bool counterActive = false;
  engine::Ref<engine::GameObject> ParkAreaUpArrow;
  engine::Ref<ui::Image> UIParkArea;
  engine::Ref<engine::GameObject> ParkAlan;
  // No corner inside, some, all four.
  std::array<engine::Color, 3> uiColorList{engine::Color{1, 1, 1, 1}, engine::Color{1, 0.8f, 0, 1},
                                           engine::Color{0, 0.8f, 0, 1}};
  bool parking = false;  // the offer was made for this stay
  ModeStoriesList CurrentModeStories = ModeStoriesList::Cargo;

  void Update() override;
  void OnTriggerStay(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

  void ParkActive();
  void ParDeactive();

  bool AnyCornerInside() const { return frontLeft || frontRight || backLeft || backRight; }

 private:
  void SetCorners(const std::string& name, bool inside);
};
