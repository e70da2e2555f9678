/*
 * Builds the mode selection and season selection screens, and supplies the default parking levels
 * as plain data. Both screen builders start with the same frame, then add their component, hang
 * cards and buttons under the root, store these in the component's fields and finally copy the
 * colour lists into its skins. Button handlers hold a reference to the screen and look it up at
 * each press, so a press after the screen is gone does nothing. The level data is put together by
 * small helpers and given to the level controller when its template is built.
 */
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

// Packs one level. Start and finish are turned about the vertical axis only, so one yaw in degrees
// each is enough; pitch and roll stay zero.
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

// Packs one obstacle, turned by yaw alone like the level's start and finish.
Controller::Obstacles Parked(Obstacle name, engine::Vector3 position, float yaw) {
  Controller::Obstacles obstacle;
  obstacle.obstacleName = name;
  obstacle.ObstaclePosition = position;
  obstacle.ObstacleRotation = {0, yaw, 0};
  return obstacle;
}

// Packs one game mode with its rule. Name and levels are taken by value and moved in, so a caller
// can pass temporaries without a second copy of the level list.
Controller::GameModeCategory Category(std::string name, Controller::GameModeList mode,
                                      Controller::GameBehaviorType behavior,
                                      std::vector<Controller::SaveLevelDatas> levels) {
  Controller::GameModeCategory category;
  category.GameModeName = std::move(name);
  category.gameModeList = mode;
  category.modeRule.gameBehaviorType = behavior;
  // The same ten for every mode, not derived from the number of levels passed in.
  category.modeRule.LevelCountInSeason = 10;
  category.modeRule.saveLevelDatas = std::move(levels);
  return category;
}


// Adds what both screens begin with. The root's image is noted in the caller's list by pointer, so
// the caller has to copy that list into its skin afterwards.
void AddScreenFrame(engine::GameObject& root, ImageLists& background) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  background.images.push_back(&root.AddComponent<ui::Image>());
  BuildTemplateTopBottom(root);
}

// One mode's panel: the title, the two lines under it, the tip on its dark background, and
// the open and locked looks with their labels.
struct ModePanel {
  // Plain pointers into the object tree, which owns the objects. They only carry the parts from
  // BuildModePanel to the caller, which stores them in the fields of the mode in question.
  engine::GameObject* panel = nullptr;
  engine::GameObject* tipBackground = nullptr;
  engine::GameObject* open = nullptr;
  engine::GameObject* locked = nullptr;
};

// A mode card is 400 x 520 design pixels with its picture in its upper part: the lines are
// placed from its middle, under the picture.
constexpr engine::Vector2 kModeCard{400, 520};
// Leaves 20 free at either side of the 400 wide card.
constexpr float kModeLine = 360;
// Places an object by its middle, with y counted upwards from the card's middle, so the card
// reaches from -260 to 260.
ui::RectTransform& Line(engine::GameObject& object, float y, float height = 34) {
  return PlaceAt(object, {0.5f, 0.5f}, {kModeLine, height}, {0, y});
}
// Returns the text it was given, so that making, placing and storing a label fit in one
// expression.
ui::Text& LineText(ui::Text& text, float y, float height = 34) {
  Line(text.gameObject(), y, height);
  return text;
}

// Builds one mode's card, which is itself the button; the member function passed in decides what a
// press does. Both state containers are left switched on, and the caller adds the title, the tip
// and any timer.
ModePanel BuildModePanel(engine::GameObject& parent, UISelectMode& screen, const char* buttonName,
                         void (UISelectMode::*press)(), ImageLists& look) {
  engine::Ref<UISelectMode> self(&screen);
  ModePanel out;
  out.panel = &AddBoundButton(
      parent, buttonName, screen,
      [self, press] {
        if (UISelectMode* s = self.get()) (s->*press)();
      },
      &look);
  // ModeText, OpenText and LockedText each grow by one entry per call, so an index means the same
  // mode in all three: career 0, drift 1, free 2. Changing the order of the calls changes those
  // indices.
  screen.ModeText.push_back(&LineText(AddLabel(*out.panel, "ModeText", 14), 228, 30));
  // The tip on its dark band at the card's foot.
  out.tipBackground = &Child(*out.panel, "TipBlackBG");
  out.tipBackground->AddComponent<ui::Image>();
  // Covers -244 to -180: 16 above the card's lower edge and 7 below the lowest title line, which
  // ends at -173.
  Line(*out.tipBackground, -212, 64);
  // The state on a line of its own under the picture: open with the time left, or locked.
  out.open = &Child(*out.panel, "OpenContainer");
  Line(*out.open, -38);
  // The group arranges the state's texts, so a timer added to this container later gets its place
  // next to OpenText without one being set.
  out.open->AddComponent<ui::LayoutGroup>().spacing = 14;
  screen.OpenText.push_back(&AddLabel(*out.open, "OpenText", 16));
  out.locked = &Child(*out.panel, "LockContainer");
  // The same line as the open container, since the two states replace each other; with both shown
  // their texts would overlap.
  Line(*out.locked, -38);
  screen.LockedText.push_back(&AddLabel(*out.locked, "LockedText", 16));
  // This container has no layout group, so the label is given the full line itself.
  SizeAt(screen.LockedText.back()->gameObject(), {kModeLine, 34});
  return out;
}

// The card's title and its two lines, under the state.
void AddModeTitle(engine::GameObject& panel, engine::Ref<ui::Text>& title, const char* name, const char* first,
                  engine::Ref<ui::Text>& firstLine, const char* second, engine::Ref<ui::Text>& secondLine) {
  // The heights make the lines stack without overlap: the title covers -62 to -110, the first line
  // -113 to -143 and the second -143 to -173. The state line above ends at -55.
  title = &LineText(AddLabel(panel, name, 30), -86, 48);
  firstLine = &LineText(AddLabel(panel, first, 16), -128, 30);
  secondLine = &LineText(AddLabel(panel, second, 16), -158, 30);
}
// Places a tip inside its band with 8 free at either side and 4 above and below, given the band's
// 360 x 64.
ui::Text& TipText(engine::GameObject& band, const char* name) {
  ui::Text& tip = AddLabel(band, name, 14);
  PlaceAt(tip.gameObject(), {0.5f, 0.5f}, {kModeLine - 16, 56});
  return tip;
}

// Builds the mode selection from three cards of the same make and a fourth button of its own. The
// cards are built career, drift, free, which fixes their index in the screen's shared text lists.
void BuildSelectMode(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {}};
  ImageLists panels{ColorPalette::Blue, {}};
  AddScreenFrame(root, background);
  auto& screen = root.AddComponent<UISelectMode>();

  ModePanel career = BuildModePanel(root, screen, "ModeCareer", &UISelectMode::ModeCareer, panels);
  AddModeTitle(*career.panel, screen.CareerText, "CareerText", "FinishLevelsText", screen.FinishLevelsText,
               "ToEarnMoneyText", screen.ToEarnMoneyText);
  screen.CareerTipText = &TipText(*career.tipBackground, "CareerTipText");
  screen.CareerTipBlackBG = career.tipBackground;
  screen.CareerOpenContainer = career.open;
  screen.CareerLockContainer = career.locked;

  ModePanel drift = BuildModePanel(root, screen, "ModeDrift", &UISelectMode::ModeDrift, panels);
  AddModeTitle(*drift.panel, screen.DriftText, "DriftText", "DriftFreelyText", screen.DriftFreelyText,
               "PushLimitsText", screen.PushLimitsText);
  screen.DriftTipText = &TipText(*drift.tipBackground, "DriftTipText");
  // Sits in the open container, so it disappears together with the open look. The career card has
  // no timer.
  screen.TimerDriftText = &AddLabel(*drift.open, "TimerDriftText", 16);
  screen.DriftTipBlackBG = drift.tipBackground;
  screen.DriftOpenContainer = drift.open;
  screen.DriftLockContainer = drift.locked;

  ModePanel free = BuildModePanel(root, screen, "ModeFree", &UISelectMode::ModeFree, panels);
  // The free drive's line is its title.
  screen.ConquerText = &LineText(AddLabel(*free.panel, "ConquerText", 30), -86, 48);
  screen.FreeTipText = &TipText(*free.tipBackground, "FreeTipText");
  screen.TimerQuestText = &AddLabel(*free.open, "TimerQuestText", 16);
  screen.FreeTipBlackBG = free.tipBackground;
  screen.FreeOpenContainer = free.open;
  screen.FreeLockContainer = free.locked;
  // Under the title, from the locked line.
  screen.TipWatchADText = &AddLabel(*free.locked, "TipWatchADText", 14);
  // Measured from the locked container, whose middle is at -38 on the card: -100 from there is
  // -138, so the text covers -110 to -166 and begins where the title ends. As a child of that
  // container it shows only with the locked look.
  PlaceAt(screen.TipWatchADText->gameObject(), {0.5f, 0.5f}, {kModeLine, 56}, {0, -100});

  // The mission city shares the free drive's day stamp, so its button sits on that panel.
  engine::Ref<UISelectMode> self(&screen);
  // A child of the free card, so hiding that card hides this button too. It is made directly and
  // not through BuildModePanel, so it adds nothing to the shared text lists and has no open or
  // locked look.
  engine::GameObject& mods = AddBoundButton(
      *free.panel, "ModeMods", screen,
      [self] {
        if (UISelectMode* s = self.get()) s->ModeMods();
      },
      &panels);
  // Mind the names: FreeText and DiscoverText are the lines of this button's card, while the free
  // card's own title is ConquerText.
  screen.FreeText = &LineText(AddLabel(mods, "FreeText", 30), -86, 48);
  screen.DiscoverText = &LineText(AddLabel(mods, "DiscoverText", 16), -128, 30);

  // Four cards side by side; the mission city's, held by the free drive's, beside it.
  PlaceAt(*career.panel, {0.5f, 0.5f}, kModeCard, {-630, -20});
  // Cards stand 420 apart, their 400 width plus a gap of 20. The last one is measured from the
  // free card's middle: 210 + 420 puts it at 630 on the screen, mirroring the career card at -630,
  // and its y of 0 keeps it level with the others.
  PlaceAt(*drift.panel, {0.5f, 0.5f}, kModeCard, {-210, -20});
  PlaceAt(*free.panel, {0.5f, 0.5f}, kModeCard, {210, -20});
  PlaceAt(mods, {0.5f, 0.5f}, kModeCard, {420, 0});

  screen.gUISkin.imageLists = {background, panels};
}

// Builds a single season card with an arrow at either side. Both arrows and the play button only
// call the screen; which season the card shows is decided there.
void BuildSelectCareerMode(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {}};
  AddScreenFrame(root, background);
  auto& screen = root.AddComponent<UISelectCareerMode>();
  engine::Ref<UISelectCareerMode> self(&screen);
  // Makes the handler for an arrow: the outer call fixes the step, -1 or 1, and the returned
  // function keeps its own copy of it and of the screen reference.
  auto step = [self](int by) {
    return [self, by] {
      if (UISelectCareerMode* s = self.get()) s->SeasonUI(by);
    };
  };

  // The shown season's card in the middle, the arrows either side step through the seasons
  // (the window sets the seasons around it in a row past the arrows).
  engine::GameObject& card = Child(root, "SeasonCard");
  PlaceAt(card, {0.5f, 0.5f}, {400, 600}, {0, -10});
  // Kept in a list apart from the buttons, because the skins below recolour the card and leave the
  // buttons orange.
  ImageLists cardLook{ColorPalette::Blue, {&card.AddComponent<ui::Image>()}};
  ImageLists buttons{ColorPalette::Orange, {}};
  auto at = [](engine::GameObject& object, engine::Vector2 size, engine::Vector2 offset) {
    PlaceAt(object, {0.5f, 0.5f}, size, offset);
  };
  screen.SeasonText = &AddLabel(card, "SeasonText", 40);
  at(screen.SeasonText->gameObject(), {360, 64}, {0, 230});
  screen.SeasonComplateText = &AddLabel(card, "SeasonComplateText", 18);
  at(screen.SeasonComplateText->gameObject(), {360, 36}, {0, 172});
  screen.SeasonComplateSlider = &Child(card, "SeasonComplateSlider").AddComponent<ui::Slider>();
  at(screen.SeasonComplateSlider->gameObject(), {340, 20}, {0, 136});
  screen.SeasonAwardsText = &AddLabel(card, "SeasonAwardsText", 18);
  at(screen.SeasonAwardsText->gameObject(), {360, 36}, {0, 88});
  // The rewards one under the other, each with its coin.
  screen.SeasonAwardGoldText = &AddLabel(card, "SeasonAwardGoldText", 28);
  at(screen.SeasonAwardGoldText->gameObject(), {300, 48}, {0, 40});
  screen.SeasonAwardMoneyText = &AddLabel(card, "SeasonAwardMoneyText", 28);
  at(screen.SeasonAwardMoneyText->gameObject(), {300, 48}, {0, -14});
  engine::GameObject& tick = Child(card, "TickBG");
  tick.AddComponent<ui::Image>();
  at(tick, {64, 64}, {0, -90});
  auto& tickMark = AddLabel(tick, "Tick", 30);
  tickMark.text = "\xE2\x9C\x93";
  at(tickMark.gameObject(), {64, 64}, {});
  // The mark is a child of this object, so switching TickBG on or off takes the tick along.
  screen.TickBG = &tick;
  screen.AwardReceivedText = &AddLabel(card, "AwardReceivedText", 18);
  at(screen.AwardReceivedText->gameObject(), {360, 36}, {0, -146});
  engine::GameObject& play = AddBoundButton(
      card, "PlayButton", screen,
      [self] {
        if (UISelectCareerMode* s = self.get()) s->PlayButton();
      },
      &buttons);
  at(play, {320, 88}, {0, -226});
  screen.PlayText = &AddLabel(play, "PlayText", 26);
  engine::GameObject& prev = AddBoundButton(root, "PrevButton", screen, step(-1), &buttons);
  // The arrows hang under the root, not the card, at the card's height. This one covers -300 to
  // -210, 10 clear of the card's edge at -200.
  at(prev, {90, 90}, {-255, -10});
  AddTextLabel(prev, "PrevLabel", "<");
  screen.PrevButton = &prev;
  engine::GameObject& next = AddBoundButton(root, "NextButton", screen, step(1), &buttons);
  at(next, {90, 90}, {255, -10});
  AddTextLabel(next, "NextLabel", ">");
  screen.NextButton = &next;

  // The card's own look differs by season: current, received (earlier) or locked (later).
  screen.gUISkin.imageLists = {background, cardLook, buttons};
  // All three skins list the same images in the same order and differ only in the card's colour,
  // so applying one fully replaces the look another left behind.
  screen.gUISkinAwardReceived.imageLists = {background, {ColorPalette::Green, cardLook.images}, buttons};
  screen.gUISkinLockedReceived.imageLists = {background, {ColorPalette::Grey, cardLook.images}, buttons};
  // A copy, so it has to come after gUISkin is filled; taken earlier it would hold no images.
  screen.gUISkinTemp = screen.gUISkin;
}


}  // namespace

// Returns the built-in levels. In the career mode the finish lies in a gap between parked
// vehicles: in level 0 it is at x 0 with cars at -4 and 4, in level 2 at x -15 with a bus at -21
// and a minibus at -9. Drift and free drive have one level each, without obstacles, whose finish
// is the start's own spot on the ground.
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

// Registers the level controller and both screens.
void RegisterCareerModeTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(paths::ParkLevelController), [](engine::GameObject& root) {
    // The data is built anew each time this runs, so each controller gets its own copy and can
    // change it without touching another's.
    root.AddComponent<ParkLevelController>().parkSystem = DefaultParkSystem();
  });
  store.RegisterTemplate(UIPath(UIPrefabNames::SelectMode), BuildSelectMode);
  store.RegisterTemplate(UIPath(UIPrefabNames::SelectCareerMode), BuildSelectCareerMode);
}

}  // namespace content
