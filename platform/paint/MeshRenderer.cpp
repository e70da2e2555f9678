/*
 * Guards access to the material slots by index; setting one repoints this renderer only, and the
 * number of slots stays as it was.
 */
#include "platform/paint/MeshRenderer.h"

namespace paint {

std::shared_ptr<Material> MeshRenderer::GetSharedMaterial(int slot) const {
  if (slot < 0 || slot >= slotCount()) return nullptr;
  return sharedMaterials[static_cast<size_t>(slot)];
}

bool MeshRenderer::SetSharedMaterial(int slot, std::shared_ptr<Material> material) {
  if (slot < 0 || slot >= slotCount()) return false;
  sharedMaterials[static_cast<size_t>(slot)] = std::move(material);
  return true;
}

}  // namespace paint
