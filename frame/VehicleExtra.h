#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// A part of a car that a subsystem above this folder builds and drives. The car finds each by
// its kind in its children when it wakes, inactive ones included.
class VehicleExtra : public engine::Component {
 public:
  enum class Kind { Driver, Sensor, ContactSparkle };
  virtual Kind ExtraKind() const = 0;
};

// The collision sparks: the car's collision rules start a burst at the contact point.
class VehicleContactSparkle : public VehicleExtra {
 public:
  Kind ExtraKind() const override { return Kind::ContactSparkle; }
  virtual void Activated(engine::Vector3 point) = 0;
};

// The seated driver figure: the car shows and hides it, and the garage hides its body.
class VehicleDriverFigure : public VehicleExtra {
 public:
  Kind ExtraKind() const override { return Kind::Driver; }

  // The seat frame; it holds the body, which the garage hides.
  engine::Ref<engine::GameObject> DriverParent;
};
