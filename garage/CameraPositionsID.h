#pragma once

// Start poses of the garage's orbit camera.
enum class CameraPositionsID : int {
  CameraMenu,
};
