#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/paint/Camera.h"
#include "platform/paint/Paintable.h"

namespace paint {

// Paints the decal stamps of its own object where a screen point's ray meets a paintable
// surface on its layers.
class ScreenHitPainter final : public engine::Component {
 public:
  enum class Orientation { CameraView };

  int Layers = ~0;
  engine::Ref<Camera> camera;  // the main camera when none is set
  bool ShowPreview = true;
  float Spacing = 100;
  Orientation orientation = Orientation::CameraView;
  bool RelativeToCameraUp = true;

  // True when the point's ray met a surface and the stamps were painted there.
  bool HandleHitPoint(bool preview, float pressure, engine::Vector2 screenPoint);
  // The same at a known hit, for a caller without a camera.
  void PaintAt(const PaintHit& hit, bool preview);
};

}  // namespace paint
