#include "content/CareerModeTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "platform/engine/GameObject.h"

namespace content {
namespace {

using Controller = ParkLevelController;
using Obstacle = Controller::ObstacleNames;

Controller::SaveLevelDatas Level(int index, engine::Vector3 start, float startYaw, engine::Vector3 finish,
                                 float finishYaw, std::vector<Controller::Obstacles> obstacles) {
  Controller::SaveLevelDatas level;
  level.levelIndex = index;
  level.StartPosition = start;
  level.StartRotation = {0, startYaw, 0};
  level.FinishPosition = finish;
  level.FinishRotation = {0, finishYaw, 0};
  level.obstacles = std::move(obstacles);
  return level;
}

Controller::Obstacles Parked(Obstacle name, engine::Vector3 position, float yaw) {
  Controller::Obstacles obstacle;
  obstacle.obstacleName = name;
  obstacle.ObstaclePosition = position;
  obstacle.ObstacleRotation = {0, yaw, 0};
  return obstacle;
}

Controller::GameModeCategory Category(std::string name, Controller::GameModeList mode,
                                      Controller::GameBehaviorType behavior,
                                      std::vector<Controller::SaveLevelDatas> levels) {
  Controller::GameModeCategory category;
  category.GameModeName = std::move(name);
  category.gameModeList = mode;
  category.modeRule.gameBehaviorType = behavior;
  category.modeRule.LevelCountInSeason = 10;
  category.modeRule.saveLevelDatas = std::move(levels);
  return category;
}

}  // namespace

ParkLevelController::ParkSystem DefaultParkSystem() {
  Controller::ParkSystem system;
  system.parkSystemName = "ParkSystem";
  system.gameModeCategory = {
      Category("Career", Controller::GameModeList::CAREER, Controller::GameBehaviorType::SimulatorMode,
               {
                   Level(0, {0, 0.5f, -40}, 0, {0, 0, 20}, 0,
                         {Parked(Obstacle::Car_1_Red, {-4, 0, 20}, 0), Parked(Obstacle::Car_1_White, {4, 0, 20}, 0)}),
                   Level(1, {-10, 0.5f, -30}, 90, {12, 0, 5}, 90,
                         {Parked(Obstacle::Car_3_Black, {12, 0, 0}, 90), Parked(Obstacle::Car_3_Blue, {12, 0, 10}, 90),
                          Parked(Obstacle::Jeep, {6, 0, 5}, 0)}),
                   Level(2, {20, 0.5f, -35}, -90, {-15, 0, 30}, 180,
                         {Parked(Obstacle::City_Bus, {-21, 0, 30}, 180), Parked(Obstacle::Minibus, {-9, 0, 30}, 180),
                          Parked(Obstacle::Car_6, {-15, 0, 38}, 180), Parked(Obstacle::Car_8, {-15, 0, 22}, 0)}),
               }),
      Category("Drift", Controller::GameModeList::DRIFT, Controller::GameBehaviorType::DriftMode,
               {Level(0, {0, 0.5f, 0}, 0, {0, 0, 0}, 0, {})}),
      Category("Free", Controller::GameModeList::FREE, Controller::GameBehaviorType::FunMode,
               {Level(0, {5, 0.5f, -60}, 0, {5, 0, -60}, 0, {})}),
  };
  return system;
}

void RegisterCareerModeTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(paths::ParkLevelController), [](engine::GameObject& root) {
    root.AddComponent<ParkLevelController>().parkSystem = DefaultParkSystem();
  });
}

}  // namespace content
