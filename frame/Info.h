#pragma once

// Shop statistics of a car; the car shop divides each by a slider rate of the collection
// manager to fill its bars.
struct Info {
  float Speed = 0;
  float Acceleration = 0;
  float Control = 0;
  float Torque = 0;

  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("Acceleration", Acceleration);
    v("Control", Control);
    v("Torque", Torque);
  }
};
