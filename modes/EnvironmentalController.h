#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The traffic spawner of a city: loads a pool of traffic cars once, then every second sends
// each car that is off or out of the zone round the spawner (which stands for the player's
// car) to a random waypoint of the zone, away from the other cars and from the player.
class EnvironmentalController : public engine::Component {
 public:
  // A candidate waypoint of a pass.
  struct TransformClass {
    engine::Ref<engine::GameObject> parent;  // the path
    engine::Ref<engine::GameObject> child;   // the waypoint
    int index = 0;                           // its place in the path
  };

  std::string TargetPointsParentName;
  engine::Ref<engine::GameObject> TargetPointsParent;
  engine::Ref<engine::GameObject> DirectedPointsParent;
  std::vector<std::string> prefabListNames;
  std::vector<engine::Ref<engine::GameObject>> prefabLists;
  std::string ResourcesFolderName;
  int prefabCount = 25;
  float rangeArea = 250;
  float RepeatRate = 1;
  float RepeatRateTimer = 0;
  float TrafficJamDistance = 30;
  float RangeIgnoreMyCarPositionDistance = 75;
  engine::Color GizmosColor{1, 0, 0, 0.25f};
  std::vector<TransformClass> transformClasses;
  float rangeArroundAICar = 0;
  float rangeArroundMyCar = 0;
  bool spawnActive = false;

  void Start() override;
  void Update() override;

  engine::Routine SetUp();
  engine::Routine PlacementPass();

 private:
  void RefreshCandidates();
  void PlaceCars();
  // False when the candidate is too near the spawner or another pooled car.
  bool Accepts(const TransformClass& candidate, const engine::GameObject& car);
  void Place(engine::GameObject& car, const TransformClass& candidate);
};
