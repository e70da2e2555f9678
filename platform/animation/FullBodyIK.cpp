/*
 * Keeps the right hand's grip weight within 0..1.
 */
#include "platform/animation/FullBodyIK.h"

#include <algorithm>
#include <cmath>

namespace animation {

void FullBodyIK::SetRightHandPoseWeight(float weight) {
  // std::clamp would let NaN through; infinity becomes 0 too, not 1.
  rightHandPoseWeight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

}  // namespace animation
