// The driving screen's interface as the window draws it, read from the draw list at each size:
// the left column's discs with their words, the gearbox's two modes, the speed's unit, the
// mission card saying its goal once, and the end card's buttons and total.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/Theme.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/ModeStoriesController.h"
#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"
#include "texts/LanguageManager.h"

namespace {

// A window size in pixels, as passed to both Layout and Build.
struct Size {
  int width, height;
};
// 1024 x 600 is the one size here under 1280 wide, so the checks written as s.width < 1280 ||
// fontSize >= 15 skip the font size there and still test the placing.
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1024, 600}};

// Tests the centre of t, not its whole box, so a word a little wider than its button still counts
// as on it. A centre exactly on an edge is inside.
bool Inside(const engine::Rect& r, const engine::Rect& t) {
  const float x = t.x + t.width / 2, y = t.y + t.height / 2;
  return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Starts a game for each test. A failed ASSERT in SetUp keeps the test's body from running, so the
// bodies may use the singletons without checking them first.
struct DrivingHudDrawingTest : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // One size's boxes and texts kept together. Box and Saying return pointers into this object, so
  // it has to outlive what they return.
  struct Drawn {
    app::InterfaceLayout layout;
    std::vector<render::Text2D> texts;
  };
  // Layout and Build are asked for the same width and height, which is what lets a text's
  // rectangle be compared with a button's further down.
  Drawn Draw(const Size& s) const {
    Drawn d{list.Layout(s.width, s.height), {}};
    std::vector<render::Item2D> items;
    list.Build(s.width, s.height, items);
    for (const auto& item : items) {
      // Icons stay in the list here and are dropped later by Saying. The colour test looks at red,
      // green and blue and ignores alpha, so a text that is itself nearly black would be left out
      // as well.
      const auto* t = std::get_if<render::Text2D>(&item);
      // A light text's dark shadow aside.
      if (t && !(t->colour.r < 0.05f && t->colour.g < 0.05f && t->colour.b < 0.05f)) d.texts.push_back(*t);
    }
    return d;
  }
  // The first box of that name that is active and not faded out. Hidden objects can share a name
  // with the shown one, so they are passed over instead of ending the search. Null means nothing
  // visible has the name.
  static const app::InterfaceBox* Box(const Drawn& d, std::string_view name) {
    for (const app::InterfaceBox& b : d.layout.boxes()) {
      if (b.object->name == name && b.object->activeInHierarchy() && b.alpha > 0.05f) return &b;
    }
    return nullptr;
  }
  // Matches the whole string, so a longer text that merely contains the words is not found.
  // Counting the result therefore tells how often exactly these words are on the screen.
  static std::vector<const render::Text2D*> Saying(const Drawn& d, const std::string& words) {
    std::vector<const render::Text2D*> out;
    for (const render::Text2D& t : d.texts) {
      if (!t.icon && t.text == words) out.push_back(&t);
    }
    return out;
  }

  testing_support::GameFixture game;
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
};

TEST_F(DrivingHudDrawingTest, TheLeftColumnsDiscsWearTheirWordsAndTheGearboxShowsBothModes) {
  ASSERT_TRUE(testing_support::EnterParkingCity(game));
  game.RunFor(1);
  const LanguageManager& words = *LanguageManager::Instance;
  // Listed from the top of the column down. The spacing check below pairs this array with next[]
  // by index, so the two must be changed together.
  const std::pair<const char*, std::string> column[] = {{"SafetyBeltButton", words.BeltText},
                                                        {"StartEngineButton", words.EngineText},
                                                        {"HornButton", words.HornText},
                                                        {"MusicButton", words.MusicText}};
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const Drawn d = Draw(s);
    for (const auto& [name, word] : column) {
      SCOPED_TRACE(name);
      // An empty word would make the search below meaningless, so a missing translation stops the
      // test here.
      ASSERT_FALSE(word.empty());
      const app::InterfaceBox* button = Box(d, name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(app::theme::ShapeOf(*button->object, true), app::theme::Shape::Round);
      // Its word under its disc at the labels' size (from 1280 x 720 up), the button inside the
      // window.
      bool under = false;
      // The button's box takes in both the disc and its word: the word's centre must lie in it and
      // its top in the lower half. For a box at y 100 and 80 high, the word has to start below
      // 140.
      for (const render::Text2D* t : Saying(d, word)) {
        under = under || (Inside(button->rect, t->rect) && t->rect.y > button->rect.y + button->rect.height * 0.5f &&
                          (s.width < 1280 || t->fontSize >= 15));
      }
      EXPECT_TRUE(under);
      EXPECT_GE(button->rect.x, 0);
    }
    // Each word a gap of the theme's spacing above the control under it, the last above the
    // steering arrows; the lights a gap below the pause button.
    const float spacing = app::theme::Sizes().backingPad * Box(d, "SafetyBeltButton")->canvasScale;
    // next[i] is the control directly below column[i]. The fourth is the left steering arrow,
    // which is not part of the column itself.
    const char* next[] = {"StartEngineButton", "HornButton", "MusicButton", "LeftButton"};
    for (size_t i = 0; i < std::size(column); ++i) {
      SCOPED_TRACE(column[i].first);
      const app::InterfaceBox* below = Box(d, next[i]);
      ASSERT_NE(below, nullptr);
      for (const render::Text2D* t : Saying(d, column[i].second)) {
        // The same word may be drawn elsewhere on the screen, so the gap is measured just for the
        // copy on this button. Half a pixel is allowed for rounding.
        if (Inside(Box(d, column[i].first)->rect, t->rect)) {
          EXPECT_GE(below->rect.y - (t->rect.y + t->rect.height), spacing - 0.5f);
        }
      }
    }
    const app::InterfaceBox* pause = Box(d, "PauseButton");
    const app::InterfaceBox* lights = Box(d, "LightButton");
    ASSERT_TRUE(pause && lights);
    EXPECT_GE(lights->rect.y - (pause->rect.y + pause->rect.height), spacing - 0.5f);
    // The right column's controls each say what they are, beside them at the labels' size.
    const std::pair<const char*, std::string> beside[] = {{"LightButton", words.LightsText},
                                                          {"HazardLightButton", words.HazardText},
                                                          {"LeftLightButton", words.SignalText},
                                                          {"ManuelGearButton", words.GearboxText}};
    for (const auto& [name, word] : beside) {
      SCOPED_TRACE(name);
      ASSERT_FALSE(word.empty());
      const app::InterfaceBox* button = Box(d, name);
      ASSERT_NE(button, nullptr);
      bool left = false;
      // The word must end at or before the button's left edge, but less than one button's width
      // away, with its middle within the button's height. For a button at x 1180 and 70 wide, the
      // word's right edge lies above 1110 and up to 1180.
      for (const render::Text2D* t : Saying(d, word)) {
        const float middle = t->rect.y + t->rect.height / 2;
        left = left || (t->rect.x + t->rect.width <= button->rect.x && t->rect.x + t->rect.width > button->rect.x - button->rect.width &&
                        middle > button->rect.y && middle < button->rect.y + button->rect.height &&
                        (s.width < 1280 || t->fontSize >= 15));
      }
      EXPECT_TRUE(left);
    }
    // The gearbox: both of its modes' letters on the switch, not the one letter of the way out.
    const app::InterfaceBox* gearbox = Box(d, "ManuelGearButton");
    ASSERT_NE(gearbox, nullptr);
    int letters = 0;
    for (const char* letter : {"A", "M"}) {
      // Inside's bool adds 0 or 1, so letters counts the mode letters whose centre is on the
      // switch; an A or M drawn elsewhere adds nothing.
      for (const render::Text2D* t : Saying(d, letter)) letters += Inside(gearbox->rect, t->rect);
    }
    EXPECT_EQ(letters, 2);
    EXPECT_LE(gearbox->rect.x + gearbox->rect.width, static_cast<float>(s.width));
    // The speed in a speed's unit.
    EXPECT_EQ(Saying(d, words.SpeedUnitText).size(), 1u);
    // KMText standing alone would be a distance's unit beside the speed. The match is on the whole
    // text, so a unit inside a longer text is not counted.
    EXPECT_TRUE(Saying(d, words.KMText).empty());
  }
}

// The pedals and the speed's unit say the game's language's words, not the English ones.
TEST_F(DrivingHudDrawingTest, ThePedalsAndTheSpeedsUnitSpeakTheGamesLanguage) {
  ASSERT_TRUE(testing_support::EnterParkingCity(game));
  game.RunFor(1);
  LanguageManager& words = *LanguageManager::Instance;
  // EN comes last, so the loop ends with the stored language back at EN.
  for (const LanguageList language : {LanguageList::DE, LanguageList::RU, LanguageList::TR, LanguageList::EN}) {
    SCOPED_TRACE(std::string(engine::EnumName(language)));
    // The preference is written before CheckLanguage is called. words is a reference, so the
    // comparisons below read what the manager holds after that call, not the previous language's
    // strings.
    prefs::PlayerPrefs::SetString("Language", std::string(engine::EnumName(language)));
    words.CheckLanguage();
    const Drawn d = Draw({1280, 720});
    int pedals = 0;
    for (const app::InterfaceBox& b : d.layout.boxes()) {
      const std::string& name = b.object->name;
      // rfind with position 0 is a prefix test, so several pedals whose names begin alike are all
      // taken. The handbrake's name has its "brake" in lower case and not at the start, hence its
      // own exact comparison.
      const bool gas = name.rfind("Gas", 0) == 0, brake = name.rfind("Brake", 0) == 0;
      if ((!gas && !brake && name != "handbrakeButton") || !b.object->activeInHierarchy() || b.alpha <= 0.05f) continue;
      const std::string& word = gas ? words.GasText : brake ? words.BrakeText : words.HandbrakeText;
      ASSERT_FALSE(word.empty()) << name;
      bool on = false;
      for (const render::Text2D* t : Saying(d, word)) on = on || Inside(b.rect, t->rect);
      EXPECT_TRUE(on) << name;
      ++pedals;
    }
    // Without this count the loop would pass when no pedal was shown at all.
    EXPECT_GE(pedals, 2);
    ASSERT_FALSE(words.SpeedUnitText.empty());
    EXPECT_EQ(Saying(d, words.SpeedUnitText).size(), 1u);
    // Pointers to the manager's fields beside the fixed English words, so the current language's
    // word can be compared with the English one.
    const std::pair<const char*, const std::string*> english[] = {
        {"GAS", &words.GasText}, {"BRAKE", &words.BrakeText}, {"HANDBRAKE", &words.HandbrakeText}, {"km/h", &words.SpeedUnitText}};
    for (const auto& [word, own] : english) {
      // A language may share a word with English, and for EN itself they can all be equal. Such a
      // word is meant to be on the screen, so its absence is checked only where the two differ.
      if (*own != word) {
        EXPECT_TRUE(Saying(d, word).empty()) << word;
      }
    }
  }
}

TEST_F(DrivingHudDrawingTest, TheMissionCardSaysItsGoalOnce) {
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  CityModeManager& manager = *CityModeManager::Instance;
  manager.UIModeCheck(ModeStoriesList::Cargo);
  game.RunFor(1);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  // The offer has to be accepted before the mode can start. The wait ends as soon as the mode is
  // active and fails after 5, and the further 3.5 lets the card settle before it is drawn.
  ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
  game.RunFor(3.5);
  const Drawn d = Draw({1280, 720});
  const app::InterfaceBox* goal = Box(d, "ModeDescriptionText");
  ASSERT_NE(goal, nullptr);
  // The drawn texts carry no tags, so the label's raw string would not match them if it held any
  // rich text.
  const std::string said = ui::StripRichText(goal->object->GetComponent<ui::Text>()->text);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(Saying(d, said).size(), 1u) << said;
  // Its rows read as body text.
  const app::InterfaceBox* row = Box(d, "ModeTarget1Text");
  ASSERT_NE(row, nullptr);
  bool body = false;
  // One text centred on the row at 15.5 px or more is enough; icons do not count, since their size
  // says nothing about the words.
  for (const render::Text2D& t : d.texts) body = body || (Inside(row->rect, t.rect) && !t.icon && t.fontSize >= 15.5f);
  EXPECT_TRUE(body);
}

TEST_F(DrivingHudDrawingTest, TheEndCardsTotalStandsAloneAndNextReadsAsLargeAsGarage) {
  ASSERT_TRUE(testing_support::EnterParkingCity(game));
  CityManager& city = *CityManager::Instance;
  game.RunFor(1);
  city.DamageActiveFromStartEngine = true;
  city.GameFinish(true);
  game.RunFor(1);
  const LanguageManager& words = *LanguageManager::Instance;
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const Drawn d = Draw(s);
    ASSERT_FALSE(Saying(d, words.TotalCreditsText).empty()) << "the end card is shown";
    EXPECT_TRUE(Saying(d, words.CreditsText).empty()) << "the total's row already says what it is";
    const app::InterfaceBox* garage = Box(d, "GarageButton");
    const app::InterfaceBox* next = Box(d, "NextButton");
    ASSERT_TRUE(garage && next);
    // A label that is not found leaves its size at 0. For the garage that stops the test at
    // ASSERT_GT; for the next button, 0 then fails the comparison with any readable size.
    float garageSize = 0, nextSize = 0;
    for (const render::Text2D& t : d.texts) {
      if (t.icon) continue;
      if (t.text == words.GoGarageText && Inside(garage->rect, t.rect)) garageSize = t.fontSize;
      // A prefix match, unlike the garage's: the button may add something after the word.
      if (t.text.rfind(words.NextText, 0) == 0 && Inside(next->rect, t.rect)) nextSize = t.fontSize;
    }
    ASSERT_GT(garageSize, 0);
    EXPECT_NEAR(nextSize, garageSize, 0.5f);
  }
}

}  // namespace
