#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/TerminalFrontEnd.h"
#include "app/TerminalText.h"
#include "platform/device/Device.h"
#include "platform/ui/Blocker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StateMark.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

struct FrontEndTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  std::ostringstream out;
  GameObject& screen = h.world().CreateObject("MainMenu(Clone)");
  GameObject& popup = h.world().CreateObject("Settings(Clone)");
  int played = 0;
  int closed = 0;
  app::TerminalFrontEnd ui{out, [this] { return std::vector<GameObject*>{&screen}; },
                           [this] { return std::vector<GameObject*>{&popup}; }};

  FrontEndTest() {
    h.world().CreateObject("Title", &screen.transform()).AddComponent<ui::Text>().text = "CAREER";
    GameObject& play = h.world().CreateObject("PlayButton", &screen.transform());
    play.AddComponent<ui::Button>().onClick.AddListener([this] { ++played; });
    h.world().CreateObject("Label", &play.transform()).AddComponent<ui::Text>().text = "PLAY";
    GameObject& name = h.world().CreateObject("NameField", &popup.transform());
    name.AddComponent<ui::InputField>().characterLimit = 4;
    GameObject& close = h.world().CreateObject("CloseButton", &popup.transform());
    close.AddComponent<ui::Button>().onClick.AddListener([this] { ++closed; });
  }
};

TEST_F(FrontEndTest, PrintsTextsAndNumberedButtonsOfScreenAndPopup) {
  const std::string shown = ui.Render();
  EXPECT_NE(shown.find("== Screen: MainMenu(Clone) =="), std::string::npos);
  EXPECT_NE(shown.find("  CAREER\n"), std::string::npos);
  EXPECT_NE(shown.find("[1] PLAY (PlayButton)"), std::string::npos);
  EXPECT_NE(shown.find("== Popup: Settings(Clone) =="), std::string::npos);
  EXPECT_NE(shown.find("[2] Close (CloseButton)"), std::string::npos);  // no label: its name as words
  EXPECT_EQ(shown.find("  PLAY\n"), std::string::npos);  // a label is shown with its button only
}

TEST_F(FrontEndTest, PressesByNumberNameOrLabelAndTypes) {
  ui.Apply(app::ParseCommand("press 1"));
  ui.Apply(app::ParseCommand("press PlayButton"));
  ui.Apply(app::ParseCommand("press play"));
  ui.Apply(app::ParseCommand("press 2"));
  EXPECT_EQ(played, 3);
  EXPECT_EQ(closed, 1);
  ui.Apply(app::ParseCommand("press 9"));
  ui.Apply(app::ParseCommand("press Nothing"));
  EXPECT_NE(out.str().find("(no button 9)"), std::string::npos);
  EXPECT_NE(out.str().find("(no button \"Nothing\")"), std::string::npos);
  ui.Apply(app::ParseCommand("type NameField Driver"));
  EXPECT_NE(ui.Render().find("<NameField> \"Driv\""), std::string::npos);
}

TEST_F(FrontEndTest, ButtonsUnderABlockingPopupAreNeitherListedNorPressed) {
  popup.AddComponent<ui::Blocker>();
  const std::string shown = ui.Render();
  EXPECT_NE(shown.find("== Screen: MainMenu(Clone) (under the popup) =="), std::string::npos);
  EXPECT_NE(shown.find("  CAREER\n"), std::string::npos);  // still readable
  EXPECT_EQ(shown.find("PLAY"), std::string::npos);
  EXPECT_NE(shown.find("[1] Close (CloseButton)"), std::string::npos);
  for (const char* press : {"press PlayButton", "press PLAY"}) ui.Apply(app::ParseCommand(press));
  ui.Apply(app::ParseCommand("press 1"));
  EXPECT_EQ(played, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_NE(out.str().find("(no button \"PlayButton\")"), std::string::npos);
}

TEST_F(FrontEndTest, PrintsOnlyWhenTheScreenChanged) {
  ui.PrintIfChanged();
  const auto once = out.str();
  ui.PrintIfChanged();
  EXPECT_EQ(out.str(), once);
  popup.SetActive(false);
  ui.PrintIfChanged();
  EXPECT_GT(out.str().size(), once.size());
}

TEST_F(FrontEndTest, PrintsOnceWhatIsShownHasSettled) {
  bool switching = true;
  ui.SetBusySource([&] { return switching; });
  for (int i = 0; i < 3 * app::TerminalFrontEnd::kSettleFrames; ++i) ui.AfterFrame();
  EXPECT_EQ(out.str(), "");  // nothing while the screens switch

  switching = false;
  ui.AfterFrame();
  const std::string first = out.str();
  EXPECT_NE(first.find("== Screen: MainMenu(Clone) =="), std::string::npos);

  // A button that comes and goes within the settling time is never printed.
  GameObject& flash = h.world().CreateObject("FlashButton", &screen.transform());
  flash.AddComponent<ui::Button>();
  for (int i = 0; i < app::TerminalFrontEnd::kSettleFrames - 1; ++i) ui.AfterFrame();
  flash.SetActive(false);
  for (int i = 0; i < 3 * app::TerminalFrontEnd::kSettleFrames; ++i) ui.AfterFrame();
  EXPECT_EQ(out.str(), first);

  // A button that turns off changes no tree, and is printed all the same.
  screen.transform().GetChild(1)->gameObject().GetComponent<ui::Button>()->interactable = false;
  for (int i = 0; i <= app::TerminalFrontEnd::kSettleFrames; ++i) ui.AfterFrame();
  EXPECT_NE(out.str().find("(PlayButton) [disabled]", first.size()), std::string::npos) << out.str();

  // So is a dropdown the game sets to another option.
  auto& region = h.world().CreateObject("RegionDropdown", &screen.transform()).AddComponent<ui::Dropdown>();
  region.options = {{"EU"}, {"US"}};
  for (int i = 0; i <= app::TerminalFrontEnd::kSettleFrames; ++i) ui.AfterFrame();
  const std::size_t before = out.str().size();
  region.SetValueWithoutNotify(1);
  for (int i = 0; i <= app::TerminalFrontEnd::kSettleFrames; ++i) ui.AfterFrame();
  EXPECT_NE(out.str().find("<RegionDropdown> US", before), std::string::npos) << out.str();

  // After a command the settled screen is printed when anything changed, texts included.
  screen.transform().GetChild(0)->gameObject().GetComponent<ui::Text>()->text = "DRIFT";
  ui.CommandDone();
  ui.AfterFrame();
  EXPECT_NE(out.str().find("DRIFT"), std::string::npos);
}

// A status line whose ping counts is live, left out of prints once printed; but each time its
// words change (connected, then not) it is printed again, however fast it counted before.
TEST_F(FrontEndTest, ALiveStatusLineIsPrintedAgainWhenItsWordsChange) {
  ui::Text& status = h.world().CreateObject("NetworkInfoText", &screen.transform()).AddComponent<ui::Text>();
  int ping = 30;
  const auto frames = [&](int n, bool connected) {
    for (int i = 0; i < n; ++i) {
      status.text = connected ? "PING = " + std::to_string(ping++) + "ms | NETWORK STATUS = CONNECTED" : "NETWORK STATUS = NOT CONNECTED";
      ui.AfterFrame();
    }
  };
  // Connected and counting before the screen first settles: printed all the same.
  frames(3 * app::TerminalFrontEnd::kSettleFrames, true);
  const std::string first = out.str();
  EXPECT_NE(first.find("NETWORK STATUS = CONNECTED"), std::string::npos) << first;
  // Printed again for another change, the count is not repeated.
  GameObject& region = h.world().CreateObject("RegionButton", &screen.transform());
  region.AddComponent<ui::Button>();
  frames(3 * app::TerminalFrontEnd::kSettleFrames, true);
  ASSERT_GT(out.str().size(), first.size());
  EXPECT_EQ(out.str().find("NETWORK STATUS", first.size()), std::string::npos) << out.str().substr(first.size());
  // The connection goes: the menu's buttons change, and the line says so.
  const std::size_t before = out.str().size();
  region.SetActive(false);
  frames(3 * app::TerminalFrontEnd::kSettleFrames, false);
  EXPECT_NE(out.str().find("NETWORK STATUS = NOT CONNECTED", before), std::string::npos) << out.str().substr(before);
}

// A button drawn by a picture of its state reads as its name in words and that state.
TEST_F(FrontEndTest, AButtonShownByAPictureOfItsStateReadsAsWordsAndTheState) {
  for (auto [name, picture] : {std::pair{"ChatButton", "ChatActiveBG"}, std::pair{"PlayerListButton", "PlayerListDeActiveBG"},
                               std::pair{"PlayerVoiceButton", "PlayerSoundActiveBG"}, std::pair{"ShopButton", "ShopIcon"}}) {
    GameObject& button = h.world().CreateObject(name, &screen.transform());
    button.AddComponent<ui::Button>();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = picture;
    button.AddComponent<ui::Image>().sprite = sprite;
  }
  const std::string shown = ui.Render();
  EXPECT_NE(shown.find("] Chat (ChatButton) [on]\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("] Player list (PlayerListButton) [off]\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("] Player voice (PlayerVoiceButton) [on]\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("] ShopIcon (ShopButton)\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("ActiveBG"), std::string::npos) << shown;
}

// Small screens showing state the way the game's designs do.
struct ScreenStateTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  std::ostringstream out;
  GameObject& screen = h.world().CreateObject("Settings(Clone)");
  app::TerminalFrontEnd ui{out, [this] { return std::vector<GameObject*>{&screen}; }, [] {
                             return std::vector<GameObject*>{};
                           }};

  GameObject& Child(GameObject& parent, const std::string& name, const std::string& text = {}) {
    GameObject& o = h.world().CreateObject(name, &parent.transform());
    if (!text.empty()) o.AddComponent<ui::Text>().text = text;
    return o;
  }
  GameObject& AddButton(GameObject& parent, const std::string& name, const std::string& label = {}) {
    GameObject& o = Child(parent, name);
    o.AddComponent<ui::Button>();
    o.AddComponent<ui::Image>();
    if (!label.empty()) Child(o, "Label", label);
    return o;
  }
  std::string Line(const std::string& part) const {
    const std::string shown = ui.Render();
    const auto at = shown.find(part);
    if (at == std::string::npos) return "(missing " + part + ")\n" + shown;
    const auto start = shown.rfind('\n', at) + 1;
    return shown.substr(start, shown.find('\n', at) - start);
  }
};

TEST_F(ScreenStateTest, SwitchesAndChosenEntriesArePrintedOnTheirButtons) {
  GameObject& music = AddButton(screen, "MusicButton", "MUSIC");
  GameObject& tick = Child(music, "MusicCheckmarkBG");
  Child(tick, "Tick", "\xE2\x9C\x93");
  auto& mark = music.AddComponent<ui::StateMark>();
  mark.mark = &tick;
  for (const char* tab : {"ArrowButton", "WheelButton"}) {
    auto& choice = AddButton(screen, tab).AddComponent<ui::StateMark>();
    choice.kind = ui::StateMark::Kind::Choice;
    choice.tint = engine::Color{0, 1, 0, 1};
  }
  screen.transform().GetChild(2)->gameObject().GetComponent<ui::Image>()->color = {0, 1, 0, 1};

  EXPECT_EQ(Line("MusicButton"), "  [1] MUSIC (MusicButton) [on]");  // the tick is the state, not a text
  EXPECT_EQ(Line("ArrowButton"), "  [2] Arrow (ArrowButton)");
  EXPECT_EQ(Line("WheelButton"), "  [3] Wheel (WheelButton) [selected]");
  tick.SetActive(false);
  EXPECT_EQ(Line("MusicButton"), "  [1] MUSIC (MusicButton) [off]");
}

TEST_F(ScreenStateTest, BareNumbersArePrintedBesideTheirPictureAndButtonsBesideTheirTexts) {
  GameObject& cars = Child(screen, "CarHave");
  cars.AddComponent<ui::Image>();
  Child(cars, "CarHaveText", "3");
  GameObject& day = AddButton(screen, "Day1", "Day 2");
  Child(day, "DayPriceText", "1,000");
  AddButton(screen, "LuckyWheelButton");
  auto gift = std::make_shared<engine::Sprite>();
  gift->name = "GiftBox";
  AddButton(screen, "GiftButton").GetComponent<ui::Image>()->sprite = gift;

  EXPECT_EQ(Line("Car have"), "  Car have: 3");
  EXPECT_EQ(Line("Day1"), "  [1] Day 2 | 1,000 (Day1)");
  EXPECT_EQ(Line("LuckyWheelButton"), "  [2] Lucky wheel (LuckyWheelButton)");
  EXPECT_EQ(Line("GiftButton"), "  [3] GiftBox (GiftButton)");
  int spins = 0;
  screen.transform().GetChild(2)->gameObject().GetComponent<ui::Button>()->onClick.AddListener([&] { ++spins; });
  AddButton(screen, "GoButton", "<color=red>GO</color>");
  for (const char* press : {"press lucky wheel", "press GO"}) ui.Apply(app::ParseCommand(press));
  EXPECT_EQ(spins, 1);
  EXPECT_EQ(out.str(), "");  // both pressed by the name the list shows
}

// Balances and prices read in words where the screen shows a coin: one rule for every
// captioned number, whether on a button, beside a picture or in a button's details.
TEST_F(ScreenStateTest, BalancesAndPricesSayTheirCurrencyWithSeparators) {
  struct Case {
    const char* name;
    const char* text;
    const char* captionName;
    const char* unit;
    bool onButton;
    const char* line;
  };
  const Case cases[] = {
      {"MoneyButton", "20,000", "Money", "", true, "[1] Money: 20,000 (MoneyButton)"},
      {"GoldButton", "0", "Gold", "", true, "[2] Gold: 0 (GoldButton)"},
      {"RozoZiruCountText", "35", "Gold", "", false, "  Gold: 35"},
      {"SpendCountText", "750", "", "money", false, "  750 money"},
      {"PricePartText", "3500", "", "money", true, "[3] 3,500 money (PricePartText)"},
      {"PriceColorText", "1250000", "", "gold", false, "  1,250,000 gold"},
      {"PriceSkinText", "1.5", "", "gold", false, "  1.5 gold"},
      {"InfoText", "FREE", "", "money", false, "  FREE"},
  };
  for (const Case& c : cases) {
    GameObject& holder = c.onButton ? AddButton(screen, c.name) : screen;
    GameObject& text = Child(holder, c.onButton ? std::string("Label") : std::string(c.name), c.text);
    auto& caption = text.AddComponent<ui::Caption>();
    caption.name = c.captionName;
    caption.unit = c.unit;
  }
  for (const Case& c : cases) EXPECT_NE(ui.Render().find(c.line), std::string::npos) << c.name << "\n" << ui.Render();

  // An entry that shows no price says why, beside its other texts.
  GameObject& part = AddButton(screen, "Spoiler_13");
  Child(part, "InfoMark", "L");
  part.AddComponent<ui::Caption>().note = "preview only: not sold for money";
  EXPECT_EQ(Line("Spoiler_13"), "  [4] L | preview only: not sold for money (Spoiler_13)");
  // A balance is pressed by the words it shows.
  int opened = 0;
  screen.transform().GetChild(0)->gameObject().GetComponent<ui::Button>()->onClick.AddListener([&] { ++opened; });
  ui.Apply(app::ParseCommand("press money: 20,000"));
  EXPECT_EQ(opened, 1);
}

TEST_F(ScreenStateTest, SlidersShowValueAndRangeAndSlideMovesThem) {
  auto& camber = Child(screen, "CamberFrontSlider").AddComponent<ui::Slider>();
  camber.SetMinValue(-10);
  camber.SetMaxValue(10);
  float heard = 0;
  camber.onValueChanged.AddListener([&](float v) { heard = v; });
  Child(screen, "NameField").AddComponent<ui::InputField>();
  Child(screen, "RoomPassword").AddComponent<ui::InputField>();

  EXPECT_EQ(Line("CamberFrontSlider"), "  <CamberFrontSlider> 0 (-10 to 10)");
  ui.Apply(app::ParseCommand("slide CamberFrontSlider 2.5"));
  EXPECT_FLOAT_EQ(heard, 2.5f);
  ui.Apply(app::ParseCommand("slide camberfrontslider 99"));  // clamped by the slider
  EXPECT_EQ(Line("CamberFrontSlider"), "  <CamberFrontSlider> 10 (-10 to 10)");
  camber.interactable = false;
  ui.Apply(app::ParseCommand("slide CamberFrontSlider 1"));
  ui.Apply(app::ParseCommand("slide Brake 1"));
  ui.Apply(app::ParseCommand("type"));
  EXPECT_EQ(out.str(),
            "(slider \"CamberFrontSlider\" is disabled)\n"
            "(no slider \"Brake\")\n"
            "(fields: NameField, RoomPassword)\n");
}

TEST_F(ScreenStateTest, DropdownsListTheirOptionsAndPickChoosesOne) {
  engine::GameObject& object = Child(screen, "MapDropdown");
  auto& map = object.AddComponent<ui::Dropdown>();
  map.captionText = &Child(object, "Label", "").AddComponent<ui::Text>();
  map.AddOptions({"CITY DAY", "CITY NIGHT", "DESERT"});
  map.RefreshShownValue();
  int heard = -1;
  map.onValueChanged.AddListener([&](int v) { heard = v; });

  // The caption is not printed twice: the dropdown's line shows the choice.
  EXPECT_EQ(Line("MapDropdown"), "  <MapDropdown> CITY DAY (1 CITY DAY | 2 CITY NIGHT | 3 DESERT)");
  EXPECT_EQ(ui.Render().find("  CITY DAY\n"), std::string::npos);
  ui.Apply(app::ParseCommand("pick MapDropdown city night"));
  EXPECT_EQ(heard, 1);
  ui.Apply(app::ParseCommand("pick mapdropdown 3"));
  EXPECT_EQ(heard, 2);
  map.RefreshShownValue();
  EXPECT_EQ(Line("MapDropdown"), "  <MapDropdown> DESERT (1 CITY DAY | 2 CITY NIGHT | 3 DESERT)");
  ui.Apply(app::ParseCommand("pick MapDropdown 4"));
  ui.Apply(app::ParseCommand("pick ModeDropdown RACE"));
  map.interactable = false;
  ui.Apply(app::ParseCommand("pick MapDropdown 1"));
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(out.str(),
            "(no option 4 in \"MapDropdown\")\n"
            "(no dropdown \"ModeDropdown\")\n"
            "(dropdown \"MapDropdown\" is disabled)\n");
}

TEST_F(ScreenStateTest, RichTextIsDrawnAndControlCharactersEscaped) {
  Child(screen, "NetworkStatus", "STATUS = <color=red>NOT</color> <b>OK</b>");
  Child(screen, "PlayerName", "Evil\x1b[2J\rName\xC2\x9B");
  Child(screen, "Lines", "one\ntwo");
  const std::string plain = ui.Render();
  EXPECT_NE(plain.find("  STATUS = NOT OK\n"), std::string::npos);
  EXPECT_NE(plain.find("  Evil\\x1b[2J\\x0dName\\u009b\n"), std::string::npos);
  EXPECT_NE(plain.find("  one\n  two\n"), std::string::npos);

  app::TerminalFrontEnd coloured{out, [this] { return std::vector<GameObject*>{&screen}; },
                                 [] { return std::vector<GameObject*>{}; }, {}, app::TerminalStyle{.ansi = true}};
  const std::string drawn = coloured.Render();
  EXPECT_NE(drawn.find("  STATUS = \x1b[38;2;255;0;0mNOT\x1b[0m \x1b[1mOK\x1b[0m\n"), std::string::npos);
  EXPECT_NE(drawn.find("Evil\\x1b[2J"), std::string::npos);  // only our own sequences reach the terminal
}

TEST_F(ScreenStateTest, InRealTimeAChatLineThatArrivesPrintsTheScreenWithoutACommand) {
  ui::Text& chat = *Child(screen, "ChatText", "Ann: hi").GetComponent<ui::Text>();
  ui::Text& clock = *Child(screen, "Clock", "0").GetComponent<ui::Text>();
  app::TerminalFrontEnd live{out, [this] { return std::vector<GameObject*>{&screen}; },
                             [] { return std::vector<GameObject*>{}; }, {}, app::TerminalStyle{.newLines = true}};
  const auto frames = [&](app::TerminalFrontEnd& ui, int n) {
    for (int i = 0; i < n; ++i) {
      clock.text = std::to_string(i);  // a counter prints nothing by itself
      ui.AfterFrame();
    }
  };
  frames(live, 3 * app::TerminalFrontEnd::kSettleFrames);
  const std::size_t first = out.str().size();
  frames(live, 3 * app::TerminalFrontEnd::kSettleFrames);
  EXPECT_EQ(out.str().size(), first);
  // Lines keep coming, each printed as it arrives.
  for (const char* line : {"Bo: hello", "Ann: race?"}) {
    chat.text.append("\n").append(line);
    frames(live, 3 * app::TerminalFrontEnd::kSettleFrames);
    EXPECT_NE(out.str().find(line, first), std::string::npos) << line;
  }

  // A script waits for its commands instead.
  std::ostringstream scripted;
  app::TerminalFrontEnd still{scripted, [this] { return std::vector<GameObject*>{&screen}; },
                              [] { return std::vector<GameObject*>{}; }};
  frames(still, 3 * app::TerminalFrontEnd::kSettleFrames);
  const std::size_t before = scripted.str().size();
  chat.text.append("\nBo: go");
  frames(still, 3 * app::TerminalFrontEnd::kSettleFrames);
  EXPECT_EQ(scripted.str().size(), before);
}

}  // namespace

namespace {

// A text that each press changes (a season browser's title) stays on the screen however soon
// the presses follow each other; one that changes every frame by itself is left out.
TEST_F(FrontEndTest, TextsAPressChangesStayOnTheScreenAndOnlyCountersAreLeftOut) {
  auto& season = h.world().CreateObject("SeasonText", &screen.transform()).AddComponent<ui::Text>();
  season.text = "SEASON 1";
  auto& clock = h.world().CreateObject("ClockText", &screen.transform()).AddComponent<ui::Text>();
  GameObject& next = h.world().CreateObject("NextButton", &screen.transform());
  int shown = 1;
  next.AddComponent<ui::Button>().onClick.AddListener([&] { season.text = "SEASON " + std::to_string(++shown); });
  int frame = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.text = std::to_string(++frame);
      ui.AfterFrame();
    }
  };
  frames(3);
  for (int press = 0; press < 3; ++press) {
    ui.Apply(app::ParseCommand("press NextButton"));
    frames(app::TerminalFrontEnd::kSettleFrames);
    const std::string screenNow = ui.Render();
    EXPECT_NE(screenNow.find("  SEASON " + std::to_string(shown) + "\n"), std::string::npos) << screenNow;
    EXPECT_EQ(screenNow.find("ClockText"), std::string::npos) << screenNow;
    EXPECT_EQ(screenNow.find("  " + clock.text + "\n"), std::string::npos) << screenNow;
  }
}

// A statistics bar that runs to its value holds the print until it stands, so the screen is
// printed once, with the value it came to; a bar that never stops does not hold it for long.
TEST_F(FrontEndTest, ASliderRunningToItsValueIsPrintedOnceWhereItStops) {
  auto& bar = h.world().CreateObject("SpeedSlider", &screen.transform()).AddComponent<ui::Slider>();
  ui.CommandDone();
  for (int i = 1; i <= 60; ++i) {
    bar.SetValue(static_cast<float>(i) / 60);
    ui.AfterFrame();
  }
  EXPECT_EQ(out.str(), "");
  for (int i = 0; i <= app::TerminalFrontEnd::kSettleFrames; ++i) ui.AfterFrame();
  const std::string printed = out.str();
  EXPECT_NE(printed.find("<SpeedSlider> 1 (0 to 1)"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("== Screen"), printed.rfind("== Screen")) << printed;

  out.str("");
  ui.CommandDone();
  for (int i = 0; i < 600 && out.str().empty(); ++i) {
    bar.SetValue(static_cast<float>(i % 10) / 10);
    ui.AfterFrame();
  }
  EXPECT_NE(out.str(), "");
}

}  // namespace

namespace {

// A name a megabyte long is shown on one cut line, never split inside a character; lines
// that fit, a chat's included, stay whole.
TEST(CutLongLinesTest, EachLineIsCutOnItsOwnOnACharacterBoundary) {
  const std::string name(1 << 20, 'n');
  const std::string cut = app::CutLongLines(name);
  EXPECT_EQ(cut, std::string(app::kLongestLine, 'n') + "... (" + std::to_string((1 << 20) - app::kLongestLine) +
                     " more bytes)");
  // Two-byte letters: the cut falls before the letter it would split.
  std::string cyrillic;
  for (std::size_t i = 0; i < app::kLongestLine; ++i) cyrillic += "\xd0\xb6";
  const std::string cutCyrillic = app::CutLongLines("x" + cyrillic);
  EXPECT_EQ(cutCyrillic.substr(0, app::kLongestLine - 1), ("x" + cyrillic).substr(0, app::kLongestLine - 1));
  EXPECT_EQ(cutCyrillic.substr(app::kLongestLine - 1, 4), "... ");
  const std::string chat = "Ada: hi\nBruno: " + std::string(256, 'b') + "\n";
  EXPECT_EQ(app::CutLongLines(chat), chat);
  EXPECT_EQ(app::CutLongLines(name + "\nshort").substr(cut.size()), "\nshort");
}

TEST_F(FrontEndTest, AHugePlayerNameIsShownCut) {
  screen.transform().GetChild(0)->gameObject().GetComponent<ui::Text>()->text = std::string(1 << 20, 'P');
  EXPECT_LT(ui.Render().size(), 2 * app::kLongestLine);
}

}  // namespace

namespace {

// A link goes to no browser here: the player reads its address.
TEST_F(FrontEndTest, ALinkTheGameOpensIsPrinted) {
  GameObject& privacy = h.world().CreateObject("PrivacyButton", &screen.transform());
  privacy.AddComponent<ui::Button>().onClick.AddListener([] { device::Device::OpenURL("https://example.test/privacy"); });
  ui.Apply(app::ParseCommand("press PrivacyButton"));
  ui.AfterFrame();
  ui.AfterFrame();
  EXPECT_EQ(out.str(), "(link: https://example.test/privacy)\n");
}

}  // namespace

namespace {

// A prize line shows for a few seconds and goes back to the offer, all within one long wait.
TEST_F(FrontEndTest, ANoticeThatCameAndWentUnprintedIsPrintedOnce) {
  GameObject& infoObject = h.world().CreateObject("InfoText", &popup.transform());
  infoObject.AddComponent<ui::Notice>();
  ui::Text& info = infoObject.AddComponent<ui::Text>();
  info.text = "Spin the wheel";
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) ui.AfterFrame();
  };
  ui.CommandDone();
  frames(app::TerminalFrontEnd::kSettleFrames + 1);
  info.text = "GOOD LUCK";
  ui.CommandDone();
  frames(app::TerminalFrontEnd::kSettleFrames + 1);
  const std::size_t afterSpin = out.str().size();
  ASSERT_NE(out.str().find("GOOD LUCK"), std::string::npos);

  // Shown and gone between two prints: one line, with the lines of the text on it.
  info.text = "CONGRATULATION\n1500 ZIRODEZA";
  frames(300);
  info.text = "Spin the wheel";
  frames(300);
  const std::string passed = "(shown, then gone: CONGRATULATION 1500 ZIRODEZA)\n";
  EXPECT_EQ(out.str().substr(afterSpin), passed);
  ui.CommandDone();
  frames(app::TerminalFrontEnd::kSettleFrames + 1);
  const std::size_t afterWait = out.str().size();

  // Shown in a print: not again when it goes. Changed quickly, then gone with its popup
  // unprinted: printed all the same.
  info.text = "CONGRATULATION\n5 ROZOZIRU";
  ui.CommandDone();
  frames(app::TerminalFrontEnd::kSettleFrames + 1);
  info.text = "CONGRATULATION\n10 ROZOZIRU";
  frames(2);
  info.text = "CONGRATULATION\n20 ROZOZIRU";
  frames(2);
  popup.SetActive(false);
  frames(2);
  const std::string rest = out.str().substr(afterWait);
  EXPECT_EQ(rest.find("(shown, then gone: CONGRATULATION 5 ROZOZIRU)"), std::string::npos) << rest;
  EXPECT_NE(rest.find("  5 ROZOZIRU\n"), std::string::npos) << rest;
  EXPECT_NE(rest.find("(shown, then gone: CONGRATULATION 10 ROZOZIRU)\n"), std::string::npos) << rest;
  EXPECT_NE(rest.find("(shown, then gone: CONGRATULATION 20 ROZOZIRU)\n"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("Spin the wheel"), std::string::npos) << rest;
}

}  // namespace
