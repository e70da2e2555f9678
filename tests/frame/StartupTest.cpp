/*
 * Follows the start-up from the menu scene's load to the first screen, frame by frame. The first
 * frame creates the managers in a fixed order and writes the first-run defaults; after that a
 * helper records the loading bar's targets and the moment a screen is requested. The tests vary
 * what is stored or available beforehand, such as the privacy consent, a template, the device or a
 * permission. The last of the larger tests loads the menu again and checks that the live managers
 * survive while their fresh copies go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "frame/AppStartActivityManager.h"
#include "frame/AppValueController.h"
#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/device/Device.h"
#include "platform/engine/ResourceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "services/DailyRewardTimeManager.h"
#include "services/PlayfabManager.h"
#include "services/UILuckyWheel.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;
using prefs::PlayerPrefs;

// The names the chain gives its managers, in chain order.
std::vector<std::string> ExpectedManagerObjects() {
  std::vector<std::string> out;
  for (std::string_view path : content::ManagerTemplatePaths()) {
    // Instantiated objects carry the template's name with "(Clone)" added, so the expected names
    // can be derived from the paths.
    out.push_back(engine::ResourceStore::NameOf(path) + "(Clone)");
  }
  return out;
}

// Collects root objects only, in the world's own order. Comparing the result unsorted therefore
// also checks the order in which the managers were created.
std::vector<std::string> ManagerObjects(engine::World& world) {
  std::vector<std::string> out;
  for (engine::GameObject* root : world.Roots()) {
    if (root->name.ends_with("(Clone)")) out.push_back(root->name);
  }
  return out;
}

// The moments of a start-up, seen frame by frame from the menu scene's load.
struct StartTimeline {
  std::vector<float> targets;      // distinct loading-bar targets, in order
  double garageStarted = -1;       // the bar first rose above one half
  double barFull = -1;             // the bar's target first reached 1
  double firstScreenRequested = -1;
};

// The lambda looks at the bar and the screens while time advances and ends the run at the first
// request. A moment that was not reached stays at -1, so callers must check for a value of 0 or
// more before using it.
StartTimeline RunToFirstScreen(GameFixture& game, double maxSeconds = 30) {
  StartTimeline t;
  game.RunUntil(
      [&] {
        if (UILoading* loading = UILoading::Instance.get()) {
          const float v = loading->TargetSliderValue;
          // After the bar is full the loading screen resets it when it hides.
          if (t.barFull < 0 && (t.targets.empty() || t.targets.back() != v)) t.targets.push_back(v);
          // The comparison is strict because the bar rests at exactly one half during the first
          // wait; only the garage's loading lifts it higher.
          if (t.garageStarted < 0 && v > 0.5f) t.garageStarted = game.Now();
          // Set after the target was recorded above, so the final 1 still gets into the list and
          // later resets do not.
          if (t.barFull < 0 && v >= 1.0f) t.barFull = game.Now();
        }
        UIManager* ui = UIManager::Instance.get();
        // Animations before the bar is full do not count. Either flag will do, since the first
        // screen may come as a full screen or as a popup.
        if (t.barFull >= 0 && ui && (ui->UIAnimationActive || ui->UIPopupAnimationActive)) {
          t.firstScreenRequested = game.Now();
          return true;
        }
        return false;
      },
      maxSeconds);
  return t;
}

TEST(StartupTest, FirstStartCreatesTheManagersInOrderWritesTheDefaultsAndOpensThePrivacyConsent) {
  GameFixture game;
  game.LoadMenu();
  // One frame is enough for the whole manager chain and for the default values checked below.
  game.RunFrame();

  EXPECT_TRUE(game.log().Contains("AppStartActivityManager Complete"));
  EXPECT_FALSE(game.log().Contains("AppStartActivityManager ERROR"));
  EXPECT_EQ(ManagerObjects(game.world()), ExpectedManagerObjects());

  auto& store = game.store();
  EXPECT_EQ(store.GetString("FIRSTRUNAPP"), "active");
  EXPECT_EQ(store.GetInt("ScreenWidth"), 1920);
  EXPECT_EQ(store.GetInt("ScreenHeight"), 1080);
  EXPECT_EQ(store.GetInt("MONEY"), 20000);
  EXPECT_EQ(store.GetInt("GOLD"), 0);
  // The expected value is 0, which alone would not prove that anything was written, so the key
  // itself is checked too. The same goes for the other defaults of 0.
  EXPECT_TRUE(store.HasKey("GOLD"));
  EXPECT_EQ(store.GetInt("SelectedVehicleIndex"), 0);
  EXPECT_TRUE(store.HasKey("SelectedVehicleIndex"));
  EXPECT_EQ(store.GetString("SelectedVehicleName"), "ALVESSA_PICO_2012");
  EXPECT_EQ(store.GetInt("DriveControlIndex"), 1);
  EXPECT_EQ(store.GetInt("QualityIndex"), 1);
  EXPECT_EQ(store.GetString("SoundIndex"), "1");
  EXPECT_EQ(store.GetString("MusicIndex"), "1");
  EXPECT_EQ(store.GetInt("MobileController"), 0);
  EXPECT_TRUE(store.HasKey("MobileController"));
  EXPECT_EQ(store.GetString("AcceleratorSensitivity"), "1");
  EXPECT_EQ(vehicle::VehicleControllerSettings::MobileController(), vehicle::MobileControllerType::TouchScreen);
  EXPECT_TRUE(vehicle::VehicleControllerSettings::MobileControllerEnabled());
  EXPECT_EQ(AppValueEconomy::Held()->MONEY, 20000);
  EXPECT_EQ(AppValueFlags::Held()->ScreenWidth, 1920);

  // The analytics client is told the device before it starts.
  const auto& calls = game.analytics().Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::get<analytics::CustomUserIdCall>(calls[0]).id, "device-under-test");
  EXPECT_TRUE(std::holds_alternative<analytics::InitializeCall>(calls[1]));

  const StartTimeline t = RunToFirstScreen(game);
  ASSERT_GE(t.firstScreenRequested, 0);
  ASSERT_FALSE(t.targets.empty());
  EXPECT_FLOAT_EQ(t.targets.front(), 0.5f);
  EXPECT_GT(t.targets.size(), 2u);  // the garage raises it car by car
  EXPECT_FLOAT_EQ(t.targets.back(), 1.0f);
  // The helper skips repeated targets, so every recorded step must be larger than the one before:
  // the bar never moves back before it is full.
  for (size_t i = 1; i < t.targets.size(); ++i) EXPECT_GT(t.targets[i], t.targets[i - 1]);
  // 8 s of waiting, the garage's load (the first model stands 0.2 s before its bar step), then
  // 3 s before the first screen.
  EXPECT_GE(t.garageStarted, 8.2);
  EXPECT_LT(t.garageStarted, 8.3);
  // Both moments are only noticed frame by frame, so the difference may be off by a step at either
  // end.
  EXPECT_NEAR(t.firstScreenRequested - t.barFull, 3.0, 2 * testing_support::HeadlessWorld::kStep);
  EXPECT_FALSE(UILoading::Instance->Shown());

  // The screen has been requested but not yet reported; the extra second lets it open and send its
  // event.
  game.RunFor(1);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:PrivacyPolicy"));
  EXPECT_FALSE(game.Sent("Counter_UI_Start:MainMenu"));
  // The music starts once the first screen was asked for.
  EXPECT_TRUE(SoundManager::Instance->MusicSource->isPlaying());
}

TEST(StartupTest, AcceptedPrivacyOpensTheMainMenuAndADueDailyRewardFollows) {
  GameFixture game;
  game.UseTimeService();
  PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  game.LoadMenu();
  game.RunFrame();
  // Both flags are set after the first frame, when the managers exist, so the reward and the gift
  // compete for the same moment.
  DailyRewardTimeManager::Instance->DailyRewardActive = true;
  AppValueFlags::Held()->LuckyWheelGiftOneTimeActive = true;
  ASSERT_GE(RunToFirstScreen(game).firstScreenRequested, 0);
  game.RunFor(2);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:MainMenu"));
  EXPECT_FALSE(game.Sent("Counter_UI_Start:PrivacyPolicy"));
  EXPECT_TRUE(game.Sent("Counter_UI_Start:DailyReward"));
  // The daily reward takes precedence over the gift.
  EXPECT_FALSE(game.Sent("Counter_UI_Start:LuckyWheel"));
  // The gift that lost out must not be marked as given, so that it is still there for a later
  // start.
  EXPECT_FALSE(game.store().HasKey("LuckyWheelGiftOneTime"));
}

TEST(StartupTest, TheLuckyWheelGiftSpinsOnceWhenALevelWasStarted) {
  GameFixture game;
  // A root with just the wheel component is enough here, because the test only counts the spins.
  game.world().resources().RegisterTemplate("UI/LuckyWheel",
                                            [](engine::GameObject& root) { root.AddComponent<UILuckyWheel>(); });
  PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  game.LoadMenu();
  game.RunFrame();
  AppValueFlags::Held()->LuckyWheelGiftOneTimeActive = true;
  ASSERT_GE(RunToFirstScreen(game).firstScreenRequested, 0);
  game.RunFor(2);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:LuckyWheel"));
  UILuckyWheel* wheel = engine::FindObjectOfType<UILuckyWheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->SpinCount, 1);
  // The stored mark and the cleared flag together keep the gift from being given a second time.
  EXPECT_EQ(game.store().GetString("LuckyWheelGiftOneTime"), "1");
  EXPECT_FALSE(AppValueFlags::Held()->LuckyWheelGiftOneTimeActive);
}

TEST(StartupTest, QualityIndexFollowsScreenWidthAndMemoryAtTheFirstRun) {
  struct Case {
    int width;
    int memory;
    int quality;
  };
  // Level 1 needs a width of at least 1920 and at least 3000 MB. The cases sit on both limits and
  // one below each: 1919 or 2999 alone is enough to drop to level 0.
  for (const Case c : {Case{1920, 3000, 1}, Case{1919, 3000, 0}, Case{1920, 2999, 0}, Case{2400, 6000, 1}}) {
    GameFixture game({.screenWidth = c.width, .screenHeight = 1080, .memoryMB = c.memory});
    game.LoadMenu();
    game.RunFrame();
    EXPECT_EQ(game.store().GetInt("QualityIndex"), c.quality) << c.width << " px, " << c.memory << " MB";
    // The level must be applied to the device as well as stored.
    EXPECT_EQ(device::Device::QualityLevel(), c.quality) << c.width << " px, " << c.memory << " MB";
  }
}

TEST(StartupTest, AMissingTemplateEndsTheChainThereAndTheFirstRunStillHappens) {
  // The chosen templates come from several parts of the chain, so a break is tried in more than
  // one place.
  const std::vector<std::string_view> missing = {content::paths::AppValueController, content::paths::SoundManager,
                                                 content::paths::PhotonPlayerDataSynchronization,
                                                 content::paths::FacebookManager, content::paths::UIManager};
  for (std::string_view path : missing) {
    GameFixture game;
    game.world().resources().Unregister(path);
    game.LoadMenu();
    game.RunFrame();
    EXPECT_TRUE(game.log().Contains("AppStartActivityManager ERROR")) << path;
    EXPECT_FALSE(game.log().Contains("AppStartActivityManager Complete")) << path;

    std::vector<std::string> expected;
    for (std::string_view p : content::ManagerTemplatePaths()) {
      // The chain is expected to hold exactly the managers listed before the missing one, and
      // nothing after it.
      if (p == path) break;
      expected.push_back(engine::ResourceStore::NameOf(p) + "(Clone)");
    }
    // The multiplayer list is made whole; its last entry decides whether the chain goes on.
    EXPECT_EQ(ManagerObjects(game.world()), expected) << path;
    // The first-run values must be written wherever the chain broke off, even if the value
    // controller itself could not be created.
    EXPECT_EQ(game.store().GetString("FIRSTRUNAPP"), "active") << path;
    EXPECT_EQ(game.store().GetInt("MONEY"), 20000) << path;
  }
}

TEST(StartupTest, AnEmptyMultiplayerListEndsTheChain) {
  GameFixture game;
  game.LoadMenu();
  // Cleared between the scene's load and its first frame: the start-up object exists by then, but
  // has not yet walked its lists.
  AppStartActivityManager::Instance->PhotonManagers.clear();
  game.RunFrame();
  EXPECT_TRUE(game.log().Contains("AppStartActivityManager ERROR"));
  // This manager comes after the multiplayer ones, so its absence shows that the chain stopped at
  // the empty list.
  EXPECT_FALSE(PlayfabManager::Instance);
}

// The scene's own objects (the garage's car models) come and go with it; the managers stay.
int PersistentRootCount(engine::World& world) {
  int n = 0;
  for (auto* root : world.Roots()) n += root->IsPersistent() ? 1 : 0;
  return n;
}

TEST(StartupTest, ASecondMenuLoadRepeatsTheStartWhileTheLiveManagersKeepTheirState) {
  GameFixture game;
  game.LoadMenu();
  game.RunFrame();
  ASSERT_GE(RunToFirstScreen(game).firstScreenRequested, 0);
  game.RunFor(1);

  AppValueController* values = AppValueController::Instance.get();
  SoundManager* sound = SoundManager::Instance.get();
  PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get();
  PlayfabManager* backend = PlayfabManager::Instance.get();
  UIManager* ui = UIManager::Instance.get();
  // The region and the name are marks set on the live managers only. They would be lost if a fresh
  // copy took over or if the second start reset the old instance.
  photon->SelectedRegionName = "Europe";
  values->playerData.name = "Driver 77";
  // Taken before the reload, so that an upload made by a short-lived copy would show up as a
  // difference.
  const size_t uploads = backend->sentUserData.size();
  const int copiesBefore = PersistentRootCount(game.world());
  // Read again from the store at every menu load.
  PlayerPrefs::SetInt("MONEY", 1234);
  // The consent is stored between the two loads, so the second start must end in the main menu and
  // not in the privacy screen.
  ASSERT_EQ(game.store().SetString("PrivacyConfirm", "Accepted"), prefs::WriteStatus::Ok);

  const double reloadedAt = game.Now();
  engine::SceneManager::LoadScene(0);
  game.RunFrame();  // the switch: the menu scene is built and wakes
  game.RunFrame();  // the start-up starts, the copies wake and are removed at the frame's end
  EXPECT_EQ(game.log().Count("AppStartActivityManager Complete"), 2);
  EXPECT_EQ(AppValueController::Instance.get(), values);
  EXPECT_EQ(SoundManager::Instance.get(), sound);
  EXPECT_EQ(PhotonMultiplayerManager::Instance.get(), photon);
  EXPECT_EQ(UIManager::Instance.get(), ui);
  // One of each; the social object is a scene object, made anew after the others.
  auto managers = ManagerObjects(game.world());
  auto expected = ExpectedManagerObjects();
  std::sort(managers.begin(), managers.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(managers, expected);
  EXPECT_EQ(PersistentRootCount(game.world()), copiesBefore);  // no copy is left behind
  EXPECT_EQ(photon->SelectedRegionName, "Europe");
  EXPECT_EQ(values->playerData.name, "Driver 77");
  // The opposite of the name above: the balance is replaced by the stored 1234 although the
  // manager holding it is still the same object.
  EXPECT_EQ(values->MONEY, 1234);
  // No copy ran its start step: the holder's copy would have saved and uploaded the record.
  EXPECT_EQ(backend->sentUserData.size(), uploads);
  EXPECT_EQ(game.store().GetInt("MONEY"), 1234);

  const StartTimeline t = RunToFirstScreen(game);
  ASSERT_GE(t.firstScreenRequested, 0);
  // The recorded moments are absolute game times, so the time of the reload is taken off before
  // comparing with the 8 s wait.
  EXPECT_GE(t.garageStarted - reloadedAt, 8.0);
  // The garage starts before the bar is full, and 3 s more follow after that, so the gap must be
  // above 3 s. The small allowance only absorbs rounding.
  EXPECT_GT(t.firstScreenRequested - t.garageStarted, 3.0 - 1e-3);
  game.RunFor(1);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:MainMenu"));
}

TEST(StartupTest, PermissionsAreAskedReadFirstAndEachOnce) {
  GameFixture game;
  // Both permissions are refused before the menu loads, so the start-up finds them missing from
  // its first frame on.
  device::Device::SetPermissionGranted(AppStartActivityManager::kPermissionNames[0], false);
  device::Device::SetPermissionGranted(AppStartActivityManager::kPermissionNames[1], false);
  game.LoadMenu();
  // Ten frames pass while the first permission stays refused. A single request shows that it is
  // not repeated each frame and that the second one waits its turn.
  game.RunFrames(10);
  EXPECT_EQ(device::Device::PermissionRequests(),
            std::vector<std::string>{std::string(AppStartActivityManager::kPermissionNames[0])});
  // Granting the first permission is what lets the second be asked; ten more frames must add
  // exactly one request.
  device::Device::SetPermissionGranted(AppStartActivityManager::kPermissionNames[0], true);
  game.RunFrames(10);
  EXPECT_EQ(device::Device::PermissionRequests().size(), 2u);
  EXPECT_EQ(device::Device::PermissionRequests()[1], AppStartActivityManager::kPermissionNames[1]);
  EXPECT_TRUE(AppStartActivityManager::Instance->permissionsAsked[1]);
}

}  // namespace
