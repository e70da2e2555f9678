/*
 * Turns a screen point into paint: HandleHitPoint casts the camera's ray at the paintable
 * surfaces, and PaintAt stamps the hit pixel with each DecalStamp of this object, clipped to the
 * cell that the hit names.
 */
#include "platform/paint/ScreenHitPainter.h"

#include "platform/engine/World.h"
#include "platform/paint/DecalStamp.h"
#include "platform/paint/PaintableTexture.h"

namespace paint {

bool ScreenHitPainter::HandleHitPoint(bool preview, float pressure, engine::Vector2 screenPoint) {
  Camera* view = camera ? camera.get() : Camera::main();
  // No camera or no pressure means no ray is cast, so nothing gets painted.
  if (!view || pressure <= 0) return false;
  engine::Vector3 origin, direction;
  view->ScreenPointToRay(screenPoint.x, screenPoint.y, &origin, &direction);
  PaintHit hit;
  if (!Paintable::Raycast(world(), origin, direction, &hit, Layers)) return false;
  PaintAt(hit, preview);
  return true;
}

void ScreenHitPainter::PaintAt(const PaintHit& hit, bool preview) {
  if (!hit.paintable) return;
  PaintableTexture* texture = hit.paintable->Texture();
  if (!texture) return;
  const bool asPreview = preview && ShowPreview;
  for (DecalStamp* stamp : gameObject().GetComponents<DecalStamp>()) {
    texture->PaintStamp(*stamp, hit.pixelX, hit.pixelY, hit.pixelsPerUnit, hit.cell, asPreview);
  }
}

}  // namespace paint
