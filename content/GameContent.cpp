/*
 * Registers builder functions under fixed names: object templates by path in the world's resource
 * store, scenes by number in its scene loader. RegisterAll is the way in and runs the hooks, the
 * templates and the scenes in that order. The menu scene's builder later looks the manager
 * templates up by the same paths and hands them to the start-up component, so the templates have
 * to be in the store before scene 0 loads. The path constants join the two sides, and a new
 * manager needs its registration, its place in the path list and its start-up field.
 */
#include "content/GameContent.h"
#include "driving/DrivingHooks.h"
#include "garage/GarageHooks.h"
#include "modes/ModeHooks.h"
#include "services/ServiceHooks.h"
#include "content/RouteLineTemplates.h"
#include "content/TrafficTemplates.h"

#include <string>

#include "content/AttributionObjects.h"
#include "content/CarShopTemplates.h"
#include "content/MultiplayerContent.h"
#include "content/CareerModeTemplates.h"
#include "content/CityParkTemplates.h"
#include "content/DailyRewardAndWheelTemplates.h"
#include "content/GameEndTemplates.h"
#include "content/GamePauseTemplates.h"
#include "content/PhotonScreenTemplates.h"
#include "content/GamePlayTemplates.h"
#include "content/GarageTemplates.h"
#include "content/LoadingScreenTemplate.h"
#include "content/MainMenuTemplates.h"
#include "content/MissionCarTemplates.h"
#include "content/ModeCityScene.h"
#include "content/ModeStoriesTemplates.h"
#include "content/ModificationTemplates.h"
#include "content/ParkingCityScene.h"
#include "content/ObstacleCarTemplates.h"
#include "content/NotificationTemplates.h"
#include "content/PaintPanelTemplates.h"
#include "content/SoundTemplates.h"
#include "content/StoreAndBadgeTemplates.h"
#include "content/SettingsPrivacyAvatarTemplates.h"
#include "content/UIManagerTemplate.h"
#include "content/VehicleTemplates.h"
#include "driving/HudNavigationSystemController.h"
#include "platform/hud/NavigationSystem.h"
#include "frame/AppStartActivityManager.h"
#include "frame/AppValueController.h"
#include "frame/AutoQualityDetect.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/GarageManager.h"
#include "modes/ModeStoriesController.h"
#include "modes/ParkLevelController.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonPlayerDataSynchronization.h"
#include "multiplayer/PhotonPlayerNetwork.h"
#include "multiplayer/PhotonUIManager.h"
#include "platform/engine/EnumName.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AchievementManager.h"
#include "services/AdsManager.h"
#include "services/DailyRewardTimeManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/LoginGameCenterManager.h"
#include "services/PlayfabManager.h"
#include "services/RateUsManager.h"
#include "texts/LanguageManager.h"

namespace content {
namespace {

// For managers whose object needs one component and nothing set on it. The path serves only as the
// key and is copied into a string; the builder captures nothing. A manager with fields to fill
// needs a builder of its own, as PhotonMultiplayerManager has below.
template <class T>
void RegisterManager(engine::ResourceStore& store, std::string_view path) {
  store.RegisterTemplate(std::string(path), [](engine::GameObject& root) { root.AddComponent<T>(); });
}

// One order with two readers: BuildMenuScene fills the start-up's PhotonManagers from it and
// ManagerTemplatePaths inserts it whole, so a change here moves both together.
const std::vector<std::string_view>& PhotonPaths() {
  static const std::vector<std::string_view> list = {
      paths::PhotonMultiplayerManager, paths::PhotonUIManager,      paths::PhotonOnJoined,
      paths::PhotonPlayerNetwork,      paths::PhotonChatManager,    paths::PhotonMyVoiceManager,
      paths::PhotonPlayerDataSynchronization,
  };
  return list;
}

// Builds the minimap layer if none is alive, then the garage with its spawn point, floor and
// camera, and last the start-up object, which needs the minimap object found or made at the top.
void BuildMenuScene(engine::World& world) {
  auto load = [&world](std::string_view path) { return world.resources().LoadTemplate(path); };

  // The minimap layer is built once, kept across loads, and waits inactive until the
  // start-up wakes it; a later menu load finds it alive and builds none.
  engine::GameObject* hud = HudNavigationSystemController::Instance
                                ? &HudNavigationSystemController::Instance->gameObject()
                                : nullptr;
  if (!hud) {
    hud = &world.CreateObject("HudNavigationSystem");
    // Without this the layer would go with the menu scene, and the Instance check above would not
    // find it on a later load.
    world.DontDestroyOnLoad(*hud);
    hud->AddComponent<hud::NavigationSystem>();
    auto& canvas = world.CreateObject("HUDNavigationCanvas", &hud->transform());
    // The canvas has its own switch besides the parent's below, so activating the layer alone does
    // not show it.
    canvas.SetActive(false);
    hud->AddComponent<HudNavigationSystemController>().HUDNavigatioCanvas = &canvas;
    hud->SetActive(false);
  }

  auto& garage = world.CreateObject("GarageManager");
  auto& garageManager = garage.AddComponent<GarageManager>();
  auto& spawn = world.CreateObject("VehicleSpawnPoint", &garage.transform());
  garageManager.VehicleSpawnPoint = &spawn;
  // The showroom floor the shown car stands on; its body would fall without it.
  auto& floor = world.CreateObject("GarageFloor", &garage.transform());
  auto& floorBox = floor.AddComponent<physics::BoxCollider>();
  // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0, level with the floor
  // object's origin. It reaches 20 units from the centre along x and z. Changing the height means
  // moving the centre by half as much.
  floorBox.center = {0, -0.5f, 0};
  floorBox.size = {40, 1, 40};
  AddGarageCamera(world, garageManager);

  AddNotificationManagers(world);
  AddAdjustManager(world);

  // The fields take templates, not finished managers. The order of the assignments is not the
  // order of creation: AchievementManager comes near the end here but stands third in
  // ManagerTemplatePaths.
  auto& startup = world.CreateObject("AppStartActivityManager").AddComponent<AppStartActivityManager>();
  startup.AppValueControllerPrefab = load(paths::AppValueController);
  startup.LanguageManagerPrefab = load(paths::LanguageManager);
  startup.UILoadingCanvasPrefab = load(paths::UILoadingCanvas);
  startup.SoundManagerPrefab = load(paths::SoundManager);
  startup.AutoQualityManagerPrefab = load(paths::AutoQualityManager);
  startup.AdsManagerPrefab = load(paths::AdsManager);
  // This path lies outside the paths namespace and is not in ManagerTemplatePaths, so code that
  // walks that list does not meet it.
  startup.PurchaserIAPStorePrefab = load(kPurchaserIAPStorePath);
  for (std::string_view path : PhotonPaths()) startup.PhotonManagers.push_back(load(path));
  startup.PlayfabManager = load(paths::PlayfabManager);
  startup.LoginGameCenterManagerPrefab = load(paths::LoginGameCenterManager);
  startup.GameAnalyticsManagerPrefab = load(paths::GameAnalyticsManager);
  startup.ParkLevelControllerPrefab = load(paths::ParkLevelController);
  startup.ModeStoriesControllerPrefab = load(paths::ModeStoriesController);
  startup.DailyRewardTimeManagerPrefab = load(paths::DailyRewardTimeManager);
  startup.VehicleDatasetManagerPrefab = load(paths::VehicleDatasetManager);
  startup.FacebookManagerPrefab = load(paths::FacebookManager);
  startup.RateUsManagerPrefab = load(paths::RateUsManager);
  startup.AchievementManagerPrefab = load(paths::AchievementManager);
  startup.UIManagerPrefab = load(paths::UIManager);
  // Unlike the fields above, this one holds a live object, either made in this call or kept from
  // an earlier menu load.
  startup.HudNavigationSystemControllerPrefab = hud;
}

}  // namespace

// Joined once, on the first call, from 7 paths, the 7 of PhotonPaths and 10 more, 24 in all; later
// calls return the same list. UIManager stays last.
const std::vector<std::string_view>& ManagerTemplatePaths() {
  static const std::vector<std::string_view> list = [] {
    std::vector<std::string_view> out = {paths::AppValueController, paths::LanguageManager,
                                         paths::AchievementManager, paths::UILoadingCanvas,
                                         paths::SoundManager,       paths::AutoQualityManager,
                                         paths::AdsManager};
    out.insert(out.end(), PhotonPaths().begin(), PhotonPaths().end());
    out.insert(out.end(), {paths::PlayfabManager, paths::LoginGameCenterManager, paths::GameAnalyticsManager,
                           paths::ParkLevelController, paths::ModeStoriesController, paths::DailyRewardTimeManager,
                           paths::VehicleDatasetManager, paths::FacebookManager, paths::RateUsManager,
                           paths::UIManager});
    return out;
  }();
  return list;
}

// Not every manager has a line of its own here: AchievementManager, SoundManager and
// ParkLevelController, for instance, are left to the grouped calls in between. Those calls also
// bring templates that are no managers, such as the pause and end screens.
void RegisterManagerTemplates(engine::ResourceStore& store) {
  RegisterManager<AppValueController>(store, paths::AppValueController);
  RegisterManager<LanguageManager>(store, paths::LanguageManager);
  RegisterStoreAndBadgeTemplates(store);
  RegisterLoadingScreenTemplates(store);
  RegisterSoundTemplates(store);
  RegisterManager<AutoQualityDetect>(store, paths::AutoQualityManager);
  RegisterManager<AdsManager>(store, paths::AdsManager);
  // Written out because RegisterManager could only add the component, while this one also needs
  // its region and sprite lists filled.
  store.RegisterTemplate(std::string(paths::PhotonMultiplayerManager), [](engine::GameObject& root) {
    auto& manager = root.AddComponent<PhotonMultiplayerManager>();
    manager.regionsDataClasses = {{"eu", "Europe"}, {"us", "America"}, {"asia", "Asia"}};
    manager.PlayerSortSprites = PlayerSortSpriteNames();
  });
  RegisterManager<PhotonUIManager>(store, paths::PhotonUIManager);
  RegisterManager<PhotonPlayerNetwork>(store, paths::PhotonPlayerNetwork);
  RegisterManager<PhotonChatManager>(store, paths::PhotonChatManager);
  RegisterMultiplayerTemplates(store);
  RegisterManager<PhotonPlayerDataSynchronization>(store, paths::PhotonPlayerDataSynchronization);
  RegisterManager<PlayfabManager>(store, paths::PlayfabManager);
  RegisterManager<LoginGameCenterManager>(store, paths::LoginGameCenterManager);
  RegisterManager<GameAnalyticsManager>(store, paths::GameAnalyticsManager);
  RegisterCareerModeTemplates(store);
  RegisterModeStoriesTemplates(store);
  RegisterGamePauseTemplates(store);
  RegisterPhotonScreenTemplates(store);
  RegisterGamePlayTemplates(store);
  RegisterGameEndTemplates(store);
  RegisterCityParkTemplates(store);
  RegisterParkingCityTemplates(store);
  RegisterManager<DailyRewardTimeManager>(store, paths::DailyRewardTimeManager);
  RegisterManager<VehicleDatasetManager>(store, paths::VehicleDatasetManager);
  // The social service's object carries no game code.
  store.RegisterTemplate(std::string(paths::FacebookManager), [](engine::GameObject&) {});
  RegisterManager<RateUsManager>(store, paths::RateUsManager);
  // UIManagerTemplate is called here and its result is the builder, whereas the screen templates
  // pass the building function itself.
  store.RegisterTemplate(std::string(paths::UIManager), UIManagerTemplate());
  RegisterSettingsPrivacyAvatarTemplates(store);
  RegisterMainMenuTemplates(store);
  RegisterCarShopTemplates(store);
  RegisterGarageTemplates(store);
  RegisterDailyRewardAndWheelTemplates(store);
  RegisterVehicleTemplates(store);
  RegisterObstacleCarTemplates(store);
  RegisterTrafficTemplates(store);
  RegisterRouteLineTemplates(store);
  RegisterMissionCarTemplates(store);
  RegisterPaintPanelTemplates(store);
  RegisterModificationTemplates(store);
}

// The numbers are what callers load by, and OpenFirstScene relies on 0 being the menu. All six
// indexes, 0 to 5, get a builder.
void RegisterScenes(engine::World& world) {
  engine::SceneLoader& scenes = world.scenes();
  scenes.Register(0, "Menu", BuildMenuScene);
  scenes.Register(1, "City", BuildParkingCityScene);
  // The scene index doubles as the map number: index 3 takes its name from MultiplayerMapLayout(3)
  // and is built by BuildMultiplayerMap(w, 3). The map is captured by value because the loop
  // variable is gone when the builder runs.
  for (int map = 2; map <= 4; ++map) {
    scenes.Register(map, std::string(MultiplayerMapLayout(map)), [map](engine::World& w) { BuildMultiplayerMap(w, map); });
  }
  scenes.Register(5, "ModeCity", BuildModeCityScene);
}

// The hook calls take no world, while the templates and scenes go into the store and loader of the
// world given.
void RegisterAll(engine::World& world) {
  RegisterServiceHooks();
  RegisterGarageHooks();
  RegisterModeHooks();
  RegisterDrivingHooks();
  RegisterManagerTemplates(world.resources());
  RegisterScenes(world);
}

}  // namespace content
