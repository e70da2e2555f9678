/*
 * Gathers the local player's car, its managers and the match's mode and map in one value.
 */
#pragma once
#include <optional>
#include <string>

#include "frame/VehicleData.h"
#include "frame/VehicleManager.h"
#include "multiplayer/MultiplayerMaps.h"
#include "multiplayer/MultiplayerModes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class PhotonVehicleManager;

// The local player's match record, made anew at each set-up.
struct CurrentVehicleData {
  std::string vehicleName;
  int VehicleIndex = 0;
  engine::Ref<engine::GameObject> VehiclePrefab;
  VehicleData vehicleData;
  engine::Ref<VehicleManager> vehicleManager;
  engine::Ref<PhotonVehicleManager> photonVehicleManager;
  // Empty in a new record, as is the map below, so both have to be tested before they are read.
  std::optional<MultiplayerModes> CurrentMultiplayerModes;
  std::optional<MultiplayerMaps> multiplayerMaps;
  int MyPositionNumber = -1;
};
