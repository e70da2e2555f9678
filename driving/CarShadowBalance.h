#pragma once
#include "platform/engine/Component.h"
#include "platform/physics/Physics.h"

// Keeps the car's blob shadow on the ground under the car, turned with the car's heading,
// and tilted with it only on slopes of 5 degrees or more.
class CarShadowBalance : public engine::Component {
 public:
  float upYPos = 0.02f;
  int Layers = physics::kAllLayers;
  physics::RaycastHit hit;
  float posY = 0;
  float rotX = 0;

  void Start() override;
  void Update() override;

  // Degrees from 180 on are taken as negative; the result has its sign turned.
  static float AngleTurn(float angle);
};
