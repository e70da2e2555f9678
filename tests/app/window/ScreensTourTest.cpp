// The tour of every screen and popup in the window: each reached as a player reaches it and
// drawn at each window size into a folder, one picture a screen, with a contact sheet a size.
// `bash scripts/screens` runs it at the three sizes the game reads at; in the test run it
// draws at 1280 x 720 (CARPARK_TOUR_SIZES and CARPARK_TOUR_DIR choose others). Each game's
// end writes the sheets again with what is there by then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <variant>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/Theme.h"
#include "app/window/WindowFrontEnd.h"
#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "driving/UIGamePlayTutorial.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/NotificationManager.h"
#include "frame/UILoading.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/UIToastMessageController.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/UIModificationColorV2.h"
#include "platform/ui/Slider.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/ModeStoriesController.h"
#include "multiplayer/MultiplayerMaps.h"
#include "services/DailyRewardTimeManager.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "content/MultiplayerContent.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LocalHttpClient.h"
#include "platform/json/Json.h"
#include "texts/LanguageManager.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GlyphPicture.h"
#include "platform/render/Renderer.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/ShownScreens.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace {

using testing_support::ShownRoots;
// The online test's press, which works on the match fixture; the overload with a name alone,
// further down, serves the single-game tests.
bool Press(testing_support::MatchFixture& m, std::string_view name) { return testing_support::PressShown(m, name); }

// One window size of the tour. Its name, such as 1280x720, is also the name of the folder its
// pictures go into.
struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Reads sizes parted by commas and drops entries that do not parse or are not positive:
// "1280x720,0x600,big" gives one size. If nothing usable is left the list is empty and no pictures
// are made.
std::vector<Size> TourSizes() {
  const char* asked = std::getenv("CARPARK_TOUR_SIZES");
  std::vector<Size> sizes;
  // A variable that is set but empty counts as not set.
  std::stringstream in(asked && *asked ? asked : "1280x720");
  std::string one;
  while (std::getline(in, one, ',')) {
    Size s{};
    if (std::sscanf(one.c_str(), "%dx%d", &s.width, &s.height) == 2 && s.width > 0 && s.height > 0) sizes.push_back(s);
  }
  return sizes;
}

// The folder asked for, or "tour" under the screenshot folder that the build defines. Pictures and
// sheets both go through here, so they meet in the same place.
std::filesystem::path TourFolder() {
  const char* asked = std::getenv("CARPARK_TOUR_DIR");
  return asked && *asked ? std::filesystem::path(asked) : std::filesystem::path(CARPARK_SCREENSHOTS) / "tour";
}

// The sheet of one size's pictures, in name order, four to a row at a third of their size,
// each named under it.
void WriteSheet(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The sheet lies in the same folder as the pictures, so it is passed over; otherwise a second
    // run would show the old sheet as a screen.
    if (entry.path().extension() == ".png" && entry.path().filename() != "contact-sheet.png") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // The first file sets the cell size below, so there must be one.
  if (files.empty()) return;
  constexpr int kColumns = 4, kShrink = 3, kGap = 8, kNamePixels = 22;
  constexpr int kNameBand = kNamePixels * 3 / 2;
  const window_run::Picture first = window_run::ReadPng(files.front());
  // All cells take their size from the first picture, as the folder holds one window size. 1280 x
  // 720 gives 426 x 240, the remainder dropped.
  const int cellW = first.width / kShrink, cellH = first.height / kShrink;
  // Rounds up, so a last row that is not full still gets its place: 19 pictures make (19 + 3) / 4
  // = 5 rows.
  const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
  render::Picture sheet;
  // A gap stands before each column and after the last: 4 * (426 + 8) + 8 = 1744 for cells 426
  // wide.
  sheet.width = kColumns * (cellW + kGap) + kGap;
  sheet.height = rows * (cellH + kNameBand + kGap) + kGap;
  // Fills all four bytes with the dark shade, alpha too; the alpha is set right at the end.
  sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 24);
  for (size_t i = 0; i < files.size(); ++i) {
    const window_run::Picture p = window_run::ReadPng(files[i]);
    // Pictures run left to right, then down. With cells of 426 x 240, number 5 counted from 0 is
    // in column 1 of row 1, at x 8 + 434 = 442 and y 8 + 281 = 289.
    const int x0 = kGap + static_cast<int>(i % kColumns) * (cellW + kGap);
    const int y0 = kGap + static_cast<int>(i / kColumns) * (cellH + kNameBand + kGap);
    // The picture's name, light on the sheet's dark, centred under its cell.
    const render::Picture name =
        render::GlyphPicture("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", files[i].stem().string(), kNamePixels);
    // A name wider than its cell starts at the cell's left edge instead of running into the
    // neighbour before it; the loop below cuts it off at the right edge.
    const int nx = x0 + std::max(0, (cellW - name.width) / 2), ny = y0 + cellH + (kNameBand - name.height) / 2;
    for (int y = 0; y < name.height; ++y) {
      for (int x = 0; x < name.width && nx + x < x0 + cellW; ++x) {
        // Lettering taller than its band is centred past the band's ends, so rows that fall
        // outside the sheet are skipped before the pixel address is worked out.
        if (ny + y < 0 || ny + y >= sheet.height) continue;
        // The glyph picture's alpha alone is used, as the strength of the letter at this pixel.
        const std::uint8_t a = name.rgba[(static_cast<size_t>(y) * name.width + x) * 4 + 3];
        std::uint8_t* out = &sheet.rgba[(static_cast<size_t>(ny + y) * sheet.width + nx + x) * 4];
        // Moves the sheet's shade towards 235 by that strength: from 24, an alpha of 0 leaves 24,
        // 128 gives 129 and 255 gives 235.
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(out[c] + (235 - out[c]) * a / 255);
      }
    }
    // A picture too small to give one shrunk pixel, an empty one included, leaves its cell dark
    // with just the name under it.
    if (p.width < kShrink || p.height < kShrink) continue;
    // A picture smaller than the first one fills part of its cell, and a larger one is cut at the
    // cell's edge, so neither reaches into another cell.
    for (int y = 0; y < cellH && y * kShrink < p.height; ++y) {
      for (int x = 0; x < cellW && x * kShrink < p.width; ++x) {
        // The mean of the pixels it stands for.
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = 0; dy < kShrink; ++dy) {
          for (int dx = 0; dx < kShrink; ++dx) {
            // The last block of a picture may reach past its edge. For a width of 1000, x 333
            // starts at column 999 and would read 1000 and 1001; the clamp repeats column 999
            // instead, so n is 9 for each block.
            const int sx = std::min(p.width - 1, x * kShrink + dx), sy = std::min(p.height - 1, y * kShrink + dy);
            const std::uint8_t* px = &p.rgba[(static_cast<size_t>(sy) * p.width + sx) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += px[c];
            ++n;
          }
        }
        std::uint8_t* out = &sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 4];
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / n);
        out[3] = 255;
      }
    }
  }
  // The background and the names still carry the fill's alpha of 24. Starting at byte 3 and going
  // by fours makes them opaque without touching the colours.
  for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
  std::string error;
  EXPECT_TRUE(render::WritePng((folder / "contact-sheet.png").string(), sheet, error)) << error;
}



// Used on both sides of the comparisons below, so that case makes no difference. The cast matters
// because tolower is undefined for negative values, which a plain char can hold for bytes above
// 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An icon button's word too ("QUIT" under the power sign) comes from the text table, never its
// object's name.
void Collect(const engine::GameObject& o, std::set<std::string>& names, std::set<std::string>& given) {
  // Names go in the readable form, the one that would appear on screen if a name were drawn as a
  // label.
  names.insert(Lower(ui::ReadableName(o.name)));
  // Formatting tags are taken out here and from the drawn text alike, so a coloured word still
  // matches its plain form.
  if (const auto* text = o.GetComponent<ui::Text>()) given.insert(Lower(ui::StripRichText(text->text)));
  for (const engine::Transform* c : o.transform().Children()) Collect(c->gameObject(), names, given);
}

// Texts the window drew that it made up from an object's name: each drawn text is one the
// game gave a text of the tree, one of the text table, a number or a car's name.
std::vector<std::string> NamesDrawn(const render::Frame& frame) {
  std::set<std::string> names, given;
  // A button in a popup or an overlay can be labelled wrongly as well as one on a screen, so all
  // three sorts of root are searched.
  std::vector<engine::GameObject*> roots = app::CurrentScreens();
  for (engine::GameObject* p : app::CurrentPopups()) roots.push_back(p);
  for (engine::GameObject* p : app::CurrentOverlays()) roots.push_back(p);
  for (const engine::GameObject* root : roots) Collect(*root, names, given);
  // The table is looked up as it stands now, since the game may not have made its language manager
  // yet; then the tree's own texts have to do.
  if (const LanguageManager* words = LanguageManager::Instance.get()) {
    // Goes through the table by its list of member pointers, so a text added to that list is known
    // here without a change.
    for (const auto& [field, member] : LanguageManager::Fields()) given.insert(Lower(words->*member));
    for (const std::string& t : words->AchievementsNameText) given.insert(Lower(t));
  }
  if (const VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get()) {
    for (const VehicleData& car : cars->currentVehicleDataset.VehicleData) {
      // Cars are labelled from their ids and not from the text table, so their readable names must
      // be allowed by hand.
      given.insert(Lower(ui::ReadableName(engine::EnumName(car.vehicleID))));
    }
  }
  // The pedals' own lettering, the same in every language.
  for (const char* pedal : {"gas", "brake", "handbrake"}) given.insert(pedal);
  std::vector<std::string> made;
  for (const render::Item2D& item : frame.overlay) {
    const auto* t = std::get_if<render::Text2D>(&item);
    // Pictures and shapes in the overlay, icon glyphs and plain numbers cannot be an object's name
    // drawn as words.
    if (!t || t->icon || ui::IsBareNumber(t->text)) continue;
    const std::string text = Lower(ui::StripRichText(t->text));
    // A text is reported when it matches some object's name and nothing the game supplied. One
    // that matches neither set passes, so this finds leaked names and not other unknown words.
    if (names.count(text) && !given.count(text)) made.push_back(t->text);
  }
  return made;
}

// One game's window, big enough for every size, drawing what the game shows now.
class Camera {
 public:
  // Opens one window for all sizes, taking the greatest width and the greatest height separately:
  // 1280x720 and 800x900 open 1280x900. Make the camera after the game fixture, so that it is
  // destroyed first and the window goes before the world it draws.
  explicit Camera(engine::World& world) : sizes_(TourSizes()) {
    int w = 1, h = 1;
    for (const Size& s : sizes_) {
      w = std::max(w, s.width);
      h = std::max(h, s.height);
    }
    std::string error;
    // Stands in the same scope as the call below, so it is alive for the whole opening of the
    // window.
    render::test::SdlStartLeaks sdlStart;
    window_ = app::WindowFrontEnd::Open(world, error, true, w, h);
    // A window that fails to open is one failure here; the test then runs on and Shoot returns at
    // once.
    EXPECT_NE(window_, nullptr) << error;
  }

  // Each size's sheet as it stands once this game's pictures are in.
  ~Camera() {
    // The window is closed before the sheets are written, which need the picture files alone.
    window_.reset();
    for (const Size& s : sizes_) {
      const auto folder = TourFolder() / s.Name();
      // A size may have no folder if the test ended before its first picture. Listing a missing
      // folder would throw, and an exception leaving a destructor ends the whole test program.
      if (std::filesystem::exists(folder)) WriteSheet(folder);
    }
  }
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // The picture of what stands now as NAME.png at each size.
  void Shoot(const std::string& name) {
    if (!window_) return;
    // The tests advance the game without the window's own loop, so the window's share of a frame
    // is done here, before the picture.
    window_->HandleEvents();
    // What the window does after a game's frame (a list brought round to its chosen entry).
    window_->AfterFrame();
    for (const Size& s : sizes_) {
      const auto folder = TourFolder() / s.Name();
      // Does nothing when the folder is there already, so each picture may call it.
      std::filesystem::create_directories(folder);
      std::string error;
      // Pictures and texts are uploaded on first use: the second drawing is the one kept.
      window_->Screenshot((folder / (name + ".png")).string(), error, s.width, s.height);
      // Writes over the first drawing under the same name, and it is this result that is checked.
      EXPECT_TRUE(window_->Screenshot((folder / (name + ".png")).string(), error, s.width, s.height)) << error;
      // Reads the texts of the drawing just kept. It is done at each size, because what a screen
      // shows may differ with the room it has.
      const std::vector<std::string> made = NamesDrawn(window_->LastFrame());
      EXPECT_TRUE(made.empty()) << name << " at " << s.Name() << " names its objects: " << testing::PrintToString(made);
    }
  }

 private:
  // Read once when the camera is made, so the pictures and the sheets at the end cover the same
  // sizes.
  std::vector<Size> sizes_;
  std::unique_ptr<app::WindowFrontEnd> window_;
};

// The skip works by returning from the function it stands in, so this must be written in the test
// body itself and before anything that opens a window.
#define TOUR_NEEDS_DISPLAY() \
  if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)"

// Tries the popup first, as it lies over the screen, and goes on to the screen only if the popup
// had no such button. One call therefore presses at most one button.
bool Press(std::string_view name) {
  return menu_start::PressIn(menu_start::Popup(), name) || menu_start::PressIn(menu_start::Screen(), name);
}

// Walks the menu in one game: the first start, the table of screens and popups, then the purchase,
// toast, banner and loading cover, which need steps of their own.
TEST(ScreensTourTest, TheMenuScreensAndPopups) {
  TOUR_NEEDS_DISPLAY();
  testing_support::GameFixture game;
  // The daily calendar's day comes from the test's time service.
  game.UseTimeService();
  Camera camera(game.world());
  ASSERT_TRUE(menu_start::RunToFirstScreen(game));
  game.RunFor(1);
  camera.Shoot("privacy");
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  ASSERT_TRUE(Press("AcceptButton"));
  game.RunFor(2);
  camera.Shoot("main-menu");

  UIManager& ui = *UIManager::Instance;
  // The popup flag chooses how an entry is opened: over the screen that stands, or as a new screen
  // with the popups cleared away.
  struct Case {
    UIPrefabNames id;
    bool popup;
    const char* picture;
  };
  // The order counts. The main menu comes last among the screens, so the popups after it are
  // opened over the main menu.
  const Case cases[] = {
      {UIPrefabNames::SelectMode, false, "mode-select"},
      {UIPrefabNames::SelectCareerMode, false, "season-select"},
      {UIPrefabNames::CarShop, false, "car-shop"},
      {UIPrefabNames::Store, false, "store"},
      {UIPrefabNames::UIAchievements, false, "badges"},
      {UIPrefabNames::UIPlayerProfileAvatar, false, "avatars"},
      {UIPrefabNames::UIPhotonShowRoom, false, "room-browser"},
      {UIPrefabNames::MenuCameraFree, false, "camera-free"},
      {UIPrefabNames::MainMenu, false, "main-menu-again"},
      {UIPrefabNames::Settings, true, "settings"},
      {UIPrefabNames::DailyReward, true, "daily-reward"},
      {UIPrefabNames::LuckyWheel, true, "lucky-wheel"},
      {UIPrefabNames::Credits, true, "credits"},
      {UIPrefabNames::PopupDailyAdLimit, true, "popup-ad-limit"},
      {UIPrefabNames::UIPopupAppUpdateInfo, true, "popup-update"},
      {UIPrefabNames::UIPopupDirectStore, true, "popup-direct-store"},
      {UIPrefabNames::PopupConfirm, true, "popup-confirm"},
      {UIPrefabNames::UIPopupOneAccept, true, "popup-one-accept"},
      {UIPrefabNames::UIPhotonPopupEnterPassword, true, "popup-password"},
  };
  for (const Case& c : cases) {
    // Adds the picture's name to failures inside the loop, which otherwise would all point at the
    // same lines.
    SCOPED_TRACE(c.picture);
    if (c.id == UIPrefabNames::DailyReward) {
      // A new day read from the time service, one reward claimed before: today's can be claimed.
      prefs::PlayerPrefs::SetString("DaySave", "2026-12-17");
      // The stored day is the one before the day the service answers with below, so the game sees
      // a new day. All of this has to be in place before the popup is opened.
      prefs::PlayerPrefs::SetInt("DayCount", 1);
      prefs::PlayerPrefs::SetString("GetDailyReward", "No");
      // The cast gives null unless UseTimeService put the local client in place, and the next line
      // stops the test in that case.
      auto time = std::dynamic_pointer_cast<http::LocalHttpClient>(http::HttpClient::Get());
      ASSERT_TRUE(time && DailyRewardTimeManager::Instance);
      // An answer needs a waiting request. If the game has none open, one is started here, and the
      // frame after it lets the coroutine send it.
      if (time->Pending() == 0) DailyRewardTimeManager::Instance->StartCoroutine(DailyRewardTimeManager::Instance->GetTime());
      game.RunFrame();
      ASSERT_TRUE(time->Answer(http::HttpResponse::Success(R"({"datetime":"2026-12-18T09:00:00-05:00"})")));
      // Gives the coroutine frames to take in the answer before its result is checked.
      game.RunFrames(2);
      EXPECT_TRUE(DailyRewardTimeManager::Instance->DailyRewardActive);
    }
    if (c.id == UIPrefabNames::PopupConfirm || c.id == UIPrefabNames::UIPopupOneAccept) {
      // Opened and written as their callers do: going online asked about, a warning before a reset.
      const bool confirm = c.id == UIPrefabNames::PopupConfirm;
      engine::GameObject* opened = confirm ? ui.PopupConfirmCreate() : ui.PopupOneAcceptCreate();
      // Both popups are looked up by the same component, so one block can write the heading and
      // the text of either.
      auto* popup = opened ? opened->GetComponent<UIPopupConfirm>() : nullptr;
      ASSERT_TRUE(popup && popup->HeaderText && popup->DescriptionText);
      const LanguageManager& texts = *LanguageManager::Instance;
      popup->HeaderText->text = confirm ? texts.HeaderMultiplayerText : texts.WarningText;
      popup->DescriptionText->text = confirm ? texts.DescriptionMultiplayerText : texts.PopupColorResetToDecalText;
    } else if (c.popup) {
      ui.UIPopupCreatePrefabs(c.id);
    } else {
      // Popups of the entry before are closed first, or they would cover the new screen in its
      // picture.
      ui.UIPopupDestroyPrefabTransform();
      ui.UICreatePrefabs(c.id);
    }
    // The picture shows the entry a second and a half after it was opened, not its first frame.
    game.RunFor(1.5f);
    camera.Shoot(c.picture);
  }
  ui.UIPopupDestroyPrefabTransform();
  ui.UICreatePrefabs(UIPrefabNames::CarShop);
  game.RunFor(1.5f);
  // A car not owned yet, then its price pressed.
  EXPECT_TRUE(Press("NextVehicleButton"));
  game.RunFor(1);
  // A missed press here is recorded but lets the tour go on to the pictures after it; ASSERT is
  // kept for steps the rest cannot do without.
  EXPECT_TRUE(Press("BuyButton"));
  game.RunFor(1);
  camera.Shoot("buy-confirm");

  ui.UIPopupDestroyPrefabTransform();
  ui.UICreatePrefabs(UIPrefabNames::MainMenu);
  game.RunFor(1.5f);
  ASSERT_TRUE(UIToastMessageController::Instance && NotificationManager::Instance);
  UIToastMessageController::Instance->ShowToast(ToastType::Long, "Saved", engine::Color::Black());
  game.RunFor(0.5f);
  camera.Shoot("toast");
  // Runs the toast's time out so that it does not stand in the banner's picture; the wait after
  // the banner does the same for the loading cover.
  game.RunFor(6);
  NotificationManager::Instance->ShowNotification(NotificationType::Badge, 1, "Congratulations", "First car", 3);
  game.RunFor(0.5f);
  camera.Shoot("banner");
  game.RunFor(6);

  ASSERT_TRUE(UILoading::Instance);
  // No scene is being loaded here, so the cover is shown by hand and its bar is given a value to
  // move towards.
  UILoading::Instance->LoadingActive();
  // Part way through, the first slide's cover faded out.
  UILoading::Instance->TargetSliderValue = 0.47f;
  game.RunFor(2);
  camera.Shoot("loading");
}

// Follows the buttons from the main menu into the garage and its pages. A button is found only on
// what is shown now, so each step depends on the page the one before it opened or went back to.
TEST(ScreensTourTest, TheGarageAndItsCustomization) {
  TOUR_NEEDS_DISPLAY();
  testing_support::GameFixture game;
  Camera camera(game.world());
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(Press("GarageButton"));
  game.RunFor(3);
  camera.Shoot("garage");
  ASSERT_TRUE(Press("CustomizeButton"));
  game.RunFor(2);
  camera.Shoot("customize");
  // The button that opens a page and the name its picture gets.
  struct Case {
    const char* press;
    const char* picture;
  };
  ASSERT_TRUE(Press("PartsButton"));
  game.RunFor(2);
  camera.Shoot("parts");
  // Each category in turn, by its chip.
  for (const Case& c : {Case{"WheelsElement", "parts-wheels"}, Case{"RoofsElement", "parts-roofs"},
                        Case{"NeonElement", "parts-neons"}}) {
    SCOPED_TRACE(c.picture);
    // The chips stay in reach whichever category is open, so one that fails does not keep the
    // others from being tried.
    EXPECT_TRUE(Press(c.press));
    game.RunFor(2);
    camera.Shoot(c.picture);
  }
  ASSERT_TRUE(Press("BackButton"));
  game.RunFor(2);
  for (const Case& c : {Case{"TuningButton", "tuning"}, Case{"PaintButton", "paint"}, Case{"SkinsButton", "skins"}}) {
    SCOPED_TRACE(c.picture);
    // Unlike the chips above, a failed press ends the test: the BACK below would otherwise leave
    // the customization screen itself.
    ASSERT_TRUE(Press(c.press));
    game.RunFor(2);
    // A change the player would make: the paint's BUY with its price, the skin's tile chosen.
    if (auto* paint = menu_start::Screen()->GetComponent<UIModificationColorV2>(); paint && paint->ReflectionSlider) {
      // Reached just on a page that has the colour component and its slider. Moving the slider
      // makes the unsaved change that brings up the price.
      paint->ReflectionSlider->SetValue(0.5f);
      game.RunFor(0.5f);
    }
    // Compared as a string_view, because == between two char pointers would compare addresses and
    // not the words.
    if (std::string_view(c.picture) == "skins") {
      EXPECT_TRUE(Press("Skin_GoldColor13Paint"));
      game.RunFor(1);
    }
    camera.Shoot(c.picture);
    ASSERT_TRUE(Press("BackButton"));
    game.RunFor(2);
  }
  // The wrap pages form a chain: the notice must be accepted to reach the colour, the colour
  // finished to reach the editor, and the decal list opens from there.
  ASSERT_TRUE(Press("WrapButton"));
  game.RunFor(2);
  camera.Shoot("wrap-notice");
  EXPECT_TRUE(Press("AcceptButton"));
  game.RunFor(2);
  camera.Shoot("wrap-colour");
  EXPECT_TRUE(Press("DoneButton"));
  game.RunFor(2);
  camera.Shoot("wrap-editor");
  EXPECT_TRUE(Press("OpenDecalListButton"));
  game.RunFor(2);
  camera.Shoot("wrap-decals");
}

// Plays one career level from its tutorial to its end screens. The later parts reuse the same
// city, so they set the round's state by hand after each restart.
TEST(ScreensTourTest, TheDrivingPauseAndEndScreens) {
  TOUR_NEEDS_DISPLAY();
  testing_support::GameFixture game;
  Camera camera(game.world());
  ASSERT_TRUE(menu_start::StartAccepted(game));
  for (const char* press : {"CareerButton", "ModeCareer", "PlayButton"}) {
    ASSERT_TRUE(Press(press)) << press;
    game.RunFor(2);
  }
  // The first level's tutorial rings the belt under the dark, then the starter.
  ASSERT_TRUE(game.RunUntil(
      [] {
        // There may be no screen for a moment while the level loads, so it is checked before use.
        // Waiting for the loading cover to go as well keeps it out of the picture.
        const auto* tutorial = menu_start::Screen() ? menu_start::Screen()->GetComponent<UIGamePlayTutorial>() : nullptr;
        return tutorial && tutorial->TutorialActive && UILoading::Instance && !UILoading::Instance->Shown();
      },
      30));
  game.RunFor(1);
  camera.Shoot("tutorial");
  // The tutorial asks for the belt before the starter, so the presses keep that order.
  ASSERT_TRUE(Press("SafetyBeltButton"));
  game.RunFor(1);
  ASSERT_TRUE(Press("StartEngineButton"));
  game.RunFor(1);
  auto* tutorial = menu_start::Screen()->GetComponent<UIGamePlayTutorial>();
  ASSERT_NE(tutorial, nullptr);
  // The lever and the gas as a player's touches would complete them.
  for (int step = 0; step < 2; ++step) tutorial->TutorialStepCompleted();
  game.RunFor(1);
  camera.Shoot("driving");
  // The other steering schemes the settings offer.
  auto* screen = menu_start::Screen()->GetComponent<UIGamePlay>();
  ASSERT_NE(screen, nullptr);
  // The last entry has no picture: it puts scheme 0 back, since the stored choice would otherwise
  // carry over into the pause and photo pictures.
  for (const auto& [scheme, picture] : {std::pair{1, "driving-joystick"}, std::pair{2, "driving-wheel"},
                                        std::pair{3, "driving-tilt"}, std::pair{0, ""}}) {
    prefs::PlayerPrefs::SetInt("MobileController", scheme);
    // The setting is merely stored by the line above; this has the screen that is already open
    // take it up.
    screen->CheckMobileUIControllers();
    game.RunFor(0.5);
    if (*picture) camera.Shoot(picture);
  }
  ASSERT_TRUE(Press("PauseButton"));
  game.RunFor(1);
  camera.Shoot("pause");
  ASSERT_TRUE(Press("PhotoModeButton"));
  // The driving screen's fade from black gone.
  game.RunFor(3.5);
  camera.Shoot("photo");
  ASSERT_TRUE(Press("PhotoBackButton"));
  game.RunFor(1);

  ASSERT_TRUE(CityManager::Instance);
  CityManager& city = *CityManager::Instance;
  // Starts the round again so that the win does not follow on from the pause and photo steps.
  city.RestartGame();
  game.RunFor(3);
  // Parked: a win counts once the engine was started.
  city.DamageActiveFromStartEngine = true;
  city.GameFinish(true);
  game.RunFor(1);
  camera.Shoot("end-win");
  // The round just won is over, so the loss gets a fresh one. The engine flag is set again after
  // the restart for the same reason as before.
  city.RestartGame();
  game.RunFor(3);
  city.DamageActiveFromStartEngine = true;
  // One crash short of the limit, so a limit of 3 gives 2: the round ends in a loss that still
  // offers to continue.
  city.CarCrashCount = city.CarCrashCountMax - 1;
  city.CarCrashCountActive = false;
  city.GameFinish(false);
  game.RunFor(1);
  camera.Shoot("end-continue");
  // The condition does the pressing itself: it is tried again until the button is there and takes
  // the press, for up to 10 seconds. The picture of the loss is taken once that has happened.
  if (game.RunUntil([] { return menu_start::PressIn(menu_start::Popup(), "NoThanksButton"); }, 10)) {
    game.RunFor(1);
    camera.Shoot("end-loss");
  }
  for (const auto& [id, picture] : {std::pair{UIPrefabNames::GameEndSeasonUnlock, "end-season-unlock"},
                                    std::pair{UIPrefabNames::TestDriveEnd, "end-test-drive"}}) {
    // These two are opened directly, as no play in this test leads to them.
    UIManager::Instance->UICreatePrefabs(id);
    game.RunFor(1);
    camera.Shoot(picture);
  }
}

// Loads the city's mission scene without going through the menus, then opens a cargo mission's
// offer and accepts it.
TEST(ScreensTourTest, TheMissionCity) {
  TOUR_NEEDS_DISPLAY();
  testing_support::GameFixture game;
  Camera camera(game.world());
  ASSERT_TRUE(menu_start::StartAccepted(game));
  // Marks the driving tutorial as done before the scene loads, so the plain driving screen comes
  // up, which the wait below looks for by name.
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  AppValueFlags::Held()->DriftModeActive = false;
  AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneModeCityIndex);
  ASSERT_TRUE(game.RunUntil(
      [] {
        // The scene is ready when its manager exists, the player's car has been made and the
        // driving screen stands. The manager is tested first, as it is null until the scene is in.
        const CityModeManager* m = CityModeManager::Instance.get();
        return m && m->currentVehicleData.VehiclePrefab && menu_start::Screen() &&
               menu_start::Screen()->name == "GamePlay(Clone)";
      },
      30));
  game.RunFor(1);
  if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
  CityModeManager& manager = *CityModeManager::Instance;
  // The loading cover gone.
  game.RunFor(3);
  // Asks for the offer directly, where a player would drive to it.
  manager.UIModeCheck(ModeStoriesList::Cargo);
  game.RunFor(1);
  camera.Shoot("mission-offer");
  ASSERT_TRUE(Press("AcceptButton"));
  // Accepting does not start the mission at once, so the panel's picture waits for the manager's
  // flag.
  ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
  game.RunFor(3.5);
  camera.Shoot("mission-panel");
}

// Tells whether a shown screen carries this component; the online test waits on it, since its
// screens change when the room server answers.
template <class Screen>
bool On() {
  return testing_support::ShownScreen<Screen>() != nullptr;
}

// The browser with rooms in it, a guest's and an owner's lobby, and a match with a second
// player, met with bare peers on an in-process room server.
TEST(ScreensTourTest, TheOnlineScreens) {
  TOUR_NEEDS_DISPLAY();
  testing_support::MatchFixture m;
  Camera camera(m.game.world());
  // Stored before the menu loads, so the start goes on to the main menu without the privacy
  // screen.
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  m.game.LoadMenu();
  m.Frame();
  ASSERT_TRUE(m.Until([] { return On<UIPhotonMainMenu>(); }, 60));
  // The ticket carries the same id and name as the connection after it and has to be there first.
  m.GiveTicket("player-1", "Deniz");
  PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
  // Both are needed: the manager's flag says the game has taken up the connection, and the client
  // must be in the lobby to be shown rooms.
  ASSERT_TRUE(m.Until([&] { return PhotonMultiplayerManager::Instance->PhotonNetworkActive && m.client().InLobby(); }, 10));
  testing_rooms::ScriptedRoomPeer& ann = m.AddPeer("Ann");
  testing_rooms::ScriptedRoomPeer& bo = m.AddPeer("Bo");
  testing_rooms::ScriptedRoomPeer& cem = m.AddPeer("Cem");
  m.For(0.2);
  ann.Create(4, {{"rm", std::string("Sunday cruise")}, {"map", 2}, {"gm", std::string("RACE")}});
  rooms::CreateOptions locked;
  // With room for two, Bo's room is full once Cem has joined, so the browser has a locked and full
  // room to show beside Ann's open one.
  locked.maxPlayers = 2;
  locked.password = "harbour";
  locked.properties = {{"rm", std::string("Night drift")}, {"map", 3}, {"gm", std::string("DRIFT")}};
  locked.lobbyKeys = {"rm", "pw", "map", "gm"};
  bo.client().CreateRoom(locked);
  m.For(0.5);
  // The room's name is read from Bo's client, which knows it only after the wait above.
  cem.client().JoinRoom(bo.client().Room().name, "harbour");
  m.For(0.5);

  ASSERT_TRUE(Press(m, "MultiplayerButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonShowRoom>(); }, 5));
  m.For(3);
  camera.Shoot("room-browser-rooms");

  // A guest in Ann's room.
  EXPECT_TRUE(Press(m, "Sunday cruise"));
  EXPECT_TRUE(Press(m, "JoinRoomButton"));
  // If the guest's lobby does not open, its picture is left out and the test goes on to the
  // owner's lobby.
  if (m.Until([] { return On<UIPhotonInRoom>(); }, 5)) {
    m.For(1.5);
    camera.Shoot("lobby-guest");
    ASSERT_TRUE(Press(m, "LeftRoomButton"));
    // Leaving takes a while on the server. The next room can be made only when the browser is back
    // and the client is in the lobby again.
    ASSERT_TRUE(m.Until([&] { return On<UIPhotonShowRoom>() && m.client().InLobby(); }, 10));
    m.For(1);
  }

  // The owner's lobby with Ann ready in it.
  ASSERT_TRUE(Press(m, "CreateButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonInRoom>(); }, 5));
  // Kept as a copy, since Ann needs it to find this room among the others.
  const std::string room = m.client().Room().name;
  m.For(1);
  // Ann still owns her first room and must be out of it before she can join another.
  ann.client().LeaveRoom();
  m.For(0.5);
  ann.Join(room);
  // Checks the name too, because being in a room could still mean her old one.
  ASSERT_TRUE(m.Until([&] { return ann.client().InRoom() && ann.client().Room().name == room; }, 3));
  PlayerData record;
  record.PlayerName = "Ann";
  record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
  // Ann is a bare connection with no game behind it, so the test publishes the player record, the
  // ready mark and the chat line that a real game would send.
  ann.Publish({{"pd", json::Write(record)}});
  ann.Publish({{"IsPlayerReady", true}});
  ann.Call(PhotonChatManager::kViewID, PhotonChatManager::kChatCall, rooms::CallTarget::All,
           {static_cast<std::int32_t>(ann.client().LocalActor()), std::string("Ready when you are!"), std::string("0")});
  m.For(1.5);
  camera.Shoot("lobby-owner");

  // The match, Ann's car ahead of the game's.
  ASSERT_TRUE(Press(m, "StartGameButton"));
  // The number of the map in the room's properties is also the build index of its scene, which the
  // next line waits for.
  const int map = *rooms::Find<std::int32_t>(m.client().Room().properties, "map");
  ASSERT_TRUE(m.Until([&] { return m.game.world().scenes().activeSceneBuildIndex() == map; }, 10));
  // The match waits for its players. Ann has no scene to load, so her number and her loaded mark
  // are published for her, and the master, here the game that owns the room, is told by a call.
  ann.Publish({{"pNr", 1}});
  ann.Publish({{"PlayerLoadedLevel", true}});
  ann.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive && On<UIPhotonGamePlay>(); }, 15));
  m.For(1);
  if (const PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    const auto& maps = content::MultiplayerMapTable();
    const auto& points = maps.at(0).multiplayerSpawnPoints;
    // The second point is used for Ann's car, so a map with fewer than two gets none.
    if (points.size() > 1) {
      const auto& p = points.at(1);
      const auto q = engine::Quaternion::Euler(p.StartRotation.x, p.StartRotation.y, p.StartRotation.z);
      // The seven numbers are the position and then the rotation as a quaternion, x, y, z, w; the
      // map stores angles, which are converted above.
      ann.Instantiate("VehiclesPhoton/" + joined->currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                      {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, q.x, q.y, q.z, q.w});
    }
  }
  m.For(3);
  camera.Shoot("match");
  ASSERT_TRUE(Press(m, "ChatButton"));
  m.For(0.5);
  camera.Shoot("match-chat");
  // The same button closes the chat again, so that it does not cover the player list; the list is
  // closed in the same way before the pause.
  ASSERT_TRUE(Press(m, "ChatButton"));
  ASSERT_TRUE(Press(m, "PlayerListButton"));
  m.For(0.5);
  camera.Shoot("match-players");
  ASSERT_TRUE(Press(m, "PlayerListButton"));
  ASSERT_TRUE(Press(m, "PauseButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonGamePause>(); }, 3));
  m.For(0.5);
  camera.Shoot("match-pause");
}

}  // namespace
