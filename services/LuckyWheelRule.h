#pragma once
#include "platform/engine/Math.h"

// Where the lucky wheel stops and so which slice pays: values in, values out. The screen turns
// the wheel, shows and pays.
class LuckyWheelRule {
 public:
  // The angle of one slice; 0 without slices.
  static float SliceAngle(int sliceCount);
  // The wheel's turn about its axis in degrees, in [0, 360).
  static float Degrees(const engine::Quaternion& rotation);
  // The whole-degree angle the wheel rests at after `steps` half-slice turns from `start`: the
  // same turns the spin makes, with its last half turn onto a slice.
  static int StopAngleAfter(const engine::Quaternion& start, int steps, float sliceAngle);
  // Whether a wheel at `degrees` is off its slice by more than the rounding of a whole degree,
  // and so takes a last half turn.
  static bool TakesLastHalfTurn(float degrees, float sliceAngle);
  // The slice nearest the pointer, so every stop pays one slice; -1 without slices.
  static int SliceAt(int angle, int sliceCount, float sliceAngle);
};
