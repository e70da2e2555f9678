#include "content/CareerModeTemplates.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "content/MainMenuTemplates.h"
#include "content/TemplateBuilder.h"
#include "frame/ColorPalette.h"
#include "frame/GUISkin.h"
#include "frame/UIPrefabNames.h"
#include "modes/UISelectCareerMode.h"
#include "modes/UISelectMode.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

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


void AddScreenFrame(engine::GameObject& root, ImageLists& background) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  background.images.push_back(&root.AddComponent<ui::Image>());
  BuildTemplateTopBottom(root);
}

// One mode's panel: the title, the two lines under it, the tip on its dark background, and
// the open and locked looks with their labels.
struct ModePanel {
  engine::GameObject* panel = nullptr;
  engine::GameObject* tipBackground = nullptr;
  engine::GameObject* open = nullptr;
  engine::GameObject* locked = nullptr;
};

ModePanel BuildModePanel(engine::GameObject& parent, UISelectMode& screen, const char* buttonName,
                         void (UISelectMode::*press)(), ImageLists& look, bool stacked = true) {
  engine::Ref<UISelectMode> self(&screen);
  ModePanel out;
  out.panel = &AddBoundButton(
      parent, buttonName, screen,
      [self, press] {
        if (UISelectMode* s = self.get()) (s->*press)();
      },
      &look);
  // A card of its own: what it holds one under another (the free drive's holds the mission
  // city's card, which stands beside it, so its lines flow in rows).
  if (stacked) {
    auto& lines = out.panel->AddComponent<ui::LayoutGroup>();
    lines.vertical = true;
    lines.spacing = 10;
  }
  screen.ModeText.push_back(&AddLabel(*out.panel, "ModeText", 12));
  out.tipBackground = &Child(*out.panel, "TipBlackBG");
  out.tipBackground->AddComponent<ui::Image>();
  out.open = &Child(*out.panel, "OpenContainer");
  screen.OpenText.push_back(&AddLabel(*out.open, "OpenText", 12));
  out.locked = &Child(*out.panel, "LockContainer");
  screen.LockedText.push_back(&AddLabel(*out.locked, "LockedText", 12));
  return out;
}

void BuildSelectMode(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {}};
  ImageLists panels{ColorPalette::Blue, {}};
  AddScreenFrame(root, background);
  auto& screen = root.AddComponent<UISelectMode>();

  ModePanel career = BuildModePanel(root, screen, "ModeCareer", &UISelectMode::ModeCareer, panels);
  screen.CareerText = &AddLabel(*career.panel, "CareerText", 24);
  screen.FinishLevelsText = &AddLabel(*career.panel, "FinishLevelsText");
  screen.ToEarnMoneyText = &AddLabel(*career.panel, "ToEarnMoneyText");
  screen.CareerTipText = &AddLabel(*career.tipBackground, "CareerTipText", 12);
  screen.CareerTipBlackBG = career.tipBackground;
  screen.CareerOpenContainer = career.open;
  screen.CareerLockContainer = career.locked;

  ModePanel drift = BuildModePanel(root, screen, "ModeDrift", &UISelectMode::ModeDrift, panels);
  screen.DriftText = &AddLabel(*drift.panel, "DriftText", 24);
  screen.DriftFreelyText = &AddLabel(*drift.panel, "DriftFreelyText");
  screen.PushLimitsText = &AddLabel(*drift.panel, "PushLimitsText");
  screen.DriftTipText = &AddLabel(*drift.tipBackground, "DriftTipText", 12);
  screen.TimerDriftText = &AddLabel(*drift.open, "TimerDriftText", 12);
  screen.DriftTipBlackBG = drift.tipBackground;
  screen.DriftOpenContainer = drift.open;
  screen.DriftLockContainer = drift.locked;

  ModePanel free = BuildModePanel(root, screen, "ModeFree", &UISelectMode::ModeFree, panels, false);
  screen.ConquerText = &AddLabel(*free.panel, "ConquerText");
  screen.FreeTipText = &AddLabel(*free.tipBackground, "FreeTipText", 12);
  screen.TimerQuestText = &AddLabel(*free.open, "TimerQuestText", 12);
  screen.FreeTipBlackBG = free.tipBackground;
  screen.FreeOpenContainer = free.open;
  screen.FreeLockContainer = free.locked;
  screen.TipWatchADText = &AddLabel(*free.locked, "TipWatchADText", 12);

  // The mission city shares the free drive's day stamp, so its button sits on that panel.
  engine::Ref<UISelectMode> self(&screen);
  engine::GameObject& mods = AddBoundButton(
      *free.panel, "ModeMods", screen,
      [self] {
        if (UISelectMode* s = self.get()) s->ModeMods();
      },
      &panels);
  screen.FreeText = &AddLabel(mods, "FreeText", 24);
  screen.DiscoverText = &AddLabel(mods, "DiscoverText");
  auto& modLines = mods.AddComponent<ui::LayoutGroup>();
  modLines.vertical = true;
  modLines.spacing = 10;

  // Four cards side by side; the mission city's, held by the free drive's, beside it.
  constexpr engine::Vector2 kCard{400, 520};
  PlaceAt(*career.panel, {0.5f, 0.5f}, kCard, {-630, -20});
  PlaceAt(*drift.panel, {0.5f, 0.5f}, kCard, {-210, -20});
  PlaceAt(*free.panel, {0.5f, 0.5f}, kCard, {210, -20});
  PlaceAt(mods, {0.5f, 0.5f}, kCard, {420, 0});

  screen.gUISkin.imageLists = {background, panels};
}

void BuildSelectCareerMode(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {}};
  AddScreenFrame(root, background);
  auto& screen = root.AddComponent<UISelectCareerMode>();
  engine::Ref<UISelectCareerMode> self(&screen);
  auto step = [self](int by) {
    return [self, by] {
      if (UISelectCareerMode* s = self.get()) s->SeasonUI(by);
    };
  };

  engine::GameObject& card = Child(root, "SeasonCard");
  ImageLists cardLook{ColorPalette::Blue, {&card.AddComponent<ui::Image>()}};
  ImageLists buttons{ColorPalette::Orange, {}};
  screen.SeasonText = &AddLabel(card, "SeasonText", 24);
  screen.SeasonComplateText = &AddLabel(card, "SeasonComplateText");
  screen.SeasonComplateSlider = &Child(card, "SeasonComplateSlider").AddComponent<ui::Slider>();
  screen.SeasonAwardsText = &AddLabel(card, "SeasonAwardsText");
  screen.SeasonAwardGoldText = &AddLabel(card, "SeasonAwardGoldText");
  screen.SeasonAwardMoneyText = &AddLabel(card, "SeasonAwardMoneyText");
  engine::GameObject& tick = Child(card, "TickBG");
  tick.AddComponent<ui::Image>();
  AddLabel(tick, "Tick").text = "\xE2\x9C\x93";
  screen.TickBG = &tick;
  screen.AwardReceivedText = &AddLabel(card, "AwardReceivedText");
  engine::GameObject& play = AddBoundButton(
      card, "PlayButton", screen,
      [self] {
        if (UISelectCareerMode* s = self.get()) s->PlayButton();
      },
      &buttons);
  screen.PlayText = &AddLabel(play, "PlayText", 18);
  engine::GameObject& prev = AddBoundButton(root, "PrevButton", screen, step(-1), &buttons);
  AddTextLabel(prev, "PrevLabel", "<");
  screen.PrevButton = &prev;
  engine::GameObject& next = AddBoundButton(root, "NextButton", screen, step(1), &buttons);
  AddTextLabel(next, "NextLabel", ">");
  screen.NextButton = &next;

  // The card's own look differs by season: current, received (earlier) or locked (later).
  screen.gUISkin.imageLists = {background, cardLook, buttons};
  screen.gUISkinAwardReceived.imageLists = {background, {ColorPalette::Green, cardLook.images}, buttons};
  screen.gUISkinLockedReceived.imageLists = {background, {ColorPalette::Grey, cardLook.images}, buttons};
  screen.gUISkinTemp = screen.gUISkin;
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
      // Free drive and the shop's test drive start on the avenue's north lane, which carries no
      // traffic, heading east: the approach road's start faced the south lane's crossing traffic.
      Category("Free", Controller::GameModeList::FREE, Controller::GameBehaviorType::FunMode,
               {Level(0, {5, 0.5f, -35}, 90, {5, 0, -35}, 90, {})}),
  };
  return system;
}

void RegisterCareerModeTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(paths::ParkLevelController), [](engine::GameObject& root) {
    root.AddComponent<ParkLevelController>().parkSystem = DefaultParkSystem();
  });
  store.RegisterTemplate(UIPath(UIPrefabNames::SelectMode), BuildSelectMode);
  store.RegisterTemplate(UIPath(UIPrefabNames::SelectCareerMode), BuildSelectCareerMode);
}

}  // namespace content
