#include <gtest/gtest.h>

#include <sstream>

#include "app/TerminalFrontEnd.h"
#include "platform/ui/Blocker.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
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
  EXPECT_NE(shown.find("[2] CloseButton"), std::string::npos);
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
  EXPECT_NE(shown.find("[1] CloseButton"), std::string::npos);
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

}  // namespace
