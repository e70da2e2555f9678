#pragma once
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/navigation/NavMeshPath.h"

// Drives a police or chasing car after the player's mission car along the navigation mesh.
// The car has no vehicle controller: it is a kinematic body moved along the path's corners,
// so contacts are judged on the player's car alone.
class AIPoliceCarController : public engine::Component {
 public:
  float movementSpeed = 14;  // metres per second, about 50 km/h
  float rotationSpeed = 4;
  float repathTime = 0.5f;  // seconds between path queries
  // Closer than this the car pushes straight at its target.
  float directDistance = 6;

  void Update() override;

 private:
  navigation::NavMeshPath path_;
  std::size_t corner_ = 0;
  float repathLeft_ = 0;
};
