#pragma once
#include "frame/DefaultModifications.h"
#include "frame/VehicleData.h"
#include "frame/VehicleID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class VehicleManager;

// What the showcase components read of the collection store.
namespace showcase {

// The parts catalogue, or nullptr without a collection store.
const DefaultModifications* Catalogue();
// The collection record of that car, or nullptr.
const ::VehicleData* RecordOf(VehicleID id);
// Previews the catalogue colour as a skin on the car.
void ShowSkin(VehicleManager& car, const ::VehicleData& record, const Colors& colour);
// Removes every object under the holder.
void ClearChildren(const engine::Ref<engine::GameObject>& holder);

}  // namespace showcase
