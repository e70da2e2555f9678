#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/paint/Material.h"

namespace paint {

// Shows a mesh with one material per slot. Disabling the component hides the mesh.
class MeshRenderer final : public engine::Component {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  int slotCount() const { return static_cast<int>(sharedMaterials.size()); }
  // Null when the slot does not exist.
  std::shared_ptr<Material> GetSharedMaterial(int slot) const;
  // False, and nothing changed, when the slot does not exist.
  bool SetSharedMaterial(int slot, std::shared_ptr<Material> material);
};

}  // namespace paint
