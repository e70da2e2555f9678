#pragma once
#include "modes/ModeStoriesList.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The mission city's scene manager. So far only what the shared driving screens read of it;
// the mission flow comes with the city.
class CityModeManager : public engine::Component {
 public:
  struct CurrentVehicleData {
    engine::Ref<engine::GameObject> VehiclePrefab;  // the driven car
  };

  // Alive only while the mission city is loaded.
  static inline engine::Ref<CityModeManager> Instance;

  CurrentVehicleData currentVehicleData;
  // The car's spawn pose; while a mission runs it stands at the finish as its marker.
  engine::Ref<engine::GameObject> VehicleSpawnPoint;
  // The route line leads to the finish marker.
  bool GPSActive = false;
  // The chase camera preset chosen on the driving screen; kept across its re-creation.
  int CameraModeIndex = 0;
  // The story of the offered or running mission.
  ModeStoriesList selectedModeStoriesList = ModeStoriesList::Cargo;

  void Awake() override { Instance = this; }

  // Starts the offered mission; the driving screen runs it on its own object once the player
  // accepts. Counted until the mission flow comes with the city.
  int ModeStartRuns = 0;
  engine::Routine ModeStart(ModeStoriesList) {
    ++ModeStartRuns;
    co_return;
  }
};
