#pragma once
// The mission city on the test lot, with the persistent managers of a started game, the
// driving screen its set-up opens, and a stand-in car: a controller without a body, so a
// test sets its speed and moves it where it wants.
#include <string>
#include <vector>

#include "content/CityBuilder.h"
#include "content/ModeCityScene.h"
#include "driving/UIGamePlay.h"
#include "modes/CityModeManager.h"
#include "modes/ModeStoriesController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace mission_city {

using Level = ModeStoriesController::SaveLevelDatas;
using K = ModeMissionList;

inline engine::Ref<ui::Text> AddText(engine::World& world, const char* name, engine::Transform* parent) {
  return &world.CreateObject(name, parent).AddComponent<ui::Text>();
}

// A driving screen as the mission flow sees it: the offer, the panel with its five rows (each
// with its text as the first child) and the mission texts.
inline UIGamePlay& AddScreen(engine::World& world) {
  engine::GameObject& root = world.CreateObject("UIGamePlay");
  auto& screen = root.AddComponent<UIGamePlay>();
  screen.ModeAcceptBG = &world.CreateObject("ModeAcceptBG", &root.transform());
  engine::GameObject& panel = world.CreateObject("ModeStories", &root.transform());
  screen.ModeStories = &panel;
  engine::Ref<engine::GameObject>* rows[] = {&screen.ModeTarget1BG, &screen.ModeCurrent1BG, &screen.ModeTarget2BG,
                                             &screen.ModeCurrent2BG, &screen.ModeInfoBG};
  const char* names[] = {"ModeTarget1BG", "ModeCurrent1BG", "ModeTarget2BG", "ModeCurrent2BG", "ModeInfoBG"};
  for (int i = 0; i < 5; ++i) {
    engine::GameObject& row = world.CreateObject(names[i], &panel.transform());
    AddText(world, "Text", &row.transform());
    *rows[i] = &row;
  }
  screen.StoryDescriptionText = AddText(world, "StoryDescriptionText", &screen.ModeAcceptBG->transform());
  screen.ModeNameText = AddText(world, "ModeNameText", &panel.transform());
  screen.ModeDescriptionText = AddText(world, "ModeDescriptionText", &root.transform());
  screen.ModeStoryDescriptionText = AddText(world, "ModeStoryDescriptionText", &root.transform());
  screen.ModeGameFinishText = AddText(world, "ModeGameFinishText", &root.transform());
  return screen;
}

// Holds the stand-in car's speed readout, which its controller clears at every step.
struct HeldSpeed : engine::Component {
  engine::Ref<vehicle::VehicleController> car;
  engine::Ref<HeldSpeed> held;
  float speed = 0;
  void FixedUpdate() override {
    if (car) car->speed = speed;
  }
};

struct Fixture {
  testing_support::GameFixture game;
  std::optional<content::City> city;
  engine::Ref<CityModeManager> manager;
  engine::Ref<UIGamePlay> screen;
  engine::Ref<vehicle::VehicleController> car;
  engine::Ref<HeldSpeed> held;

  engine::World& world() { return game.world(); }

  // Starts the game, enters the (empty) mission scene and builds the test lot's mission city
  // into it, with the stand-in car held by the manager before it starts.
  void Enter() {
    game.LoadMenu();
    game.RunFrames(2);
    // Scene 5 without its own city: the test lot stands in for it.
    world().scenes().Register(5, "ModeCity", nullptr);
    world().LoadSceneNow(5);
    city = content::BuildCity(world(), content::kTestLotLayout);
    content::BuildModeCity(world(), *city);
    manager = CityModeManager::Instance;
    engine::GameObject& carObject = world().CreateObject("StandInCar");
    car = &carObject.AddComponent<vehicle::VehicleController>();
    car->canControl = true;
    held = &carObject.AddComponent<HeldSpeed>();
    held->car = car;
    manager->currentVehicleData.VehiclePrefab = &carObject;
    manager->currentVehicleData.vehicleName = "StandIn";
    game.RunFor(4);
    // The set-up opens the driving screen.
    screen = world().FindObjectOfType<UIGamePlay>();
  }

  ModeStoriesController::ModeStoriesCategory& Story(ModeStoriesList s) {
    return ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(s)];
  }
  // Puts the level first in its story and offers it.
  void Offer(ModeStoriesList s, const Level& level) {
    Story(s).CurrentModeLevelIndex = 0;
    Story(s).modeRule.saveLevelDatas[0] = level;
    manager->UIModeCheck(s);
  }
  // Offers and accepts, and runs until the mission runs.
  bool Start(ModeStoriesList s, const Level& level) {
    Offer(s, level);
    manager->RequestModeStart();
    return game.RunUntil([&] { return manager->GameModeStartActive; }, 5);
  }
  void SetSpeed(float kmh) {
    held->speed = kmh;
    car->speed = kmh;
  }
  void MoveCar(const engine::Vector3& to) { car->transform().SetPosition(to); }
  bool Ended() const { return !manager->GameModeStartActive; }
  int Count(const char* line) { return game.log().Count(line); }
};

// A level of the kind, starting and finishing on the test lot, with the limits given.
inline Level MakeLevel(K kind) {
  Level level;
  level.StartPosition = {35, 0.3f, 15};
  level.FinishPosition = {105, 0, 15};
  level.modeMissions.modeMissionList = kind;
  return level;
}

}  // namespace mission_city
