/*
 * Swaps the material in one renderer slot for a fresh copy; a second Apply copies the copy, with
 * its values then.
 */
#include "platform/paint/MaterialCloner.h"

#include "platform/paint/MeshRenderer.h"

namespace paint {

bool MaterialCloner::Apply() {
  auto* renderer = gameObject().GetComponent<MeshRenderer>();
  if (!renderer) return false;
  auto material = renderer->GetSharedMaterial(Index);
  if (!material) return false;
  applied_ = renderer->SetSharedMaterial(Index, Material::CopyOf(*material));
  return applied_;
}

}  // namespace paint
