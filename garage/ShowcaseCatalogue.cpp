/*
 * Reads the parts catalogue and the car records from the collection store, previews catalogue
 * colours on a car and empties showcase holders. The lookups return pointers into the store's own
 * data, so use them at once and do not keep them over a store that replaces the records.
 */
#include "garage/ShowcaseCatalogue.h"

#include <vector>

#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"

namespace showcase {

const DefaultModifications* Catalogue() {
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? &dataset->defaultModifications : nullptr;
}

const ::VehicleData* RecordOf(VehicleID id) {
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset) return nullptr;
  // Linear search; the first record with the id wins.
  for (const ::VehicleData& record : dataset->currentVehicleDataset.VehicleData) {
    if (record.vehicleID == id) return &record;
  }
  return nullptr;
}

void ShowSkin(VehicleManager& car, const ::VehicleData& record, const Colors& colour) {
  const DefaultModifications* catalogue = Catalogue();
  if (!catalogue) return;
  car.FakeModificationColorAdvanced(record, catalogue->colorSystem.currentColorShaderProperties, false, true, false,
                                    engine::EnumName(colour.modificationColorID));
}

void ClearChildren(const engine::Ref<engine::GameObject>& holder) {
  engine::GameObject* parent = holder.get();
  if (!parent) return;
  // The children are gathered into a list of its own first, so destroying them cannot disturb the
  // loop.
  const std::vector<engine::Transform*> children = parent->transform().Children();
  for (engine::Transform* child : children) parent->world().Destroy(&child->gameObject());
}

}  // namespace showcase
