/*
 * Runs the garage's decal panel from opening through save to reset, and checks the money, the
 * stored modification, the JPEG on disk and the JSON states in the player prefs against one
 * another. A painted car passes a base colour step first, while a skinned one starts on decals. A
 * successful save charges 1000, writes the image, appends a state and reloads the panel; a reset
 * restores the earlier paint or skin. Because of the reloads, tests fetch the panel again through
 * Panel() after running the clock. Colour checks on decoded images allow a tolerance, since JPEG
 * is lossy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "content/PaintPictures.h"
#include "frame/AppValueFlags.h"
#include "garage/DecalController.h"
#include "garage/DecalStates.h"
#include "garage/UIModificationWrap.h"
#include "platform/files/Jpeg.h"
#include "tests/garage/PaintPanelFixture.h"
#include "texts/LanguageManager.h"

namespace {

using paint_panel_test::PaintPanelFixture;
using engine::Color;

// The base colour that the pixel checks compare with, about 26, 77, 230 in bytes.
constexpr Color kPaint{0.1f, 0.3f, 0.9f, 1};

struct WrapPanelTest : PaintPanelFixture {
  UIModificationWrap* Panel() { return ScreenComponent<UIModificationWrap>(); }
  // Follows the panel pointer unchecked and reaches the current panel's controller, so a reference
  // taken before a reload should not be kept.
  DecalController& Controller() { return *Panel()->decalController; }

  void OpenWrap() {
    Open(UIPrefabNames::UIModificationWrap);
    ASSERT_NE(Panel(), nullptr);
  }
  // Buy, then the reload the save ends in.
  void BuyDecal() {
    ASSERT_TRUE(Panel()->BuyButton->activeSelf());
    // The purchase finishes over the following frames, so its results are read after the clock has
    // run. The last check makes sure a panel is there again for the caller.
    Panel()->SetBuyButton();
    game.RunFor(1.2);
    ASSERT_NE(Panel(), nullptr);
  }
  DecalStates States() {
    DecalStates states;
    // ASSERT cannot be used in a function that returns a value, so a failed parse marks the test
    // as failed and the states are still returned.
    EXPECT_TRUE(json::Read(prefs::PlayerPrefs::GetString(StatesKey()), states).Ok());
    return states;
  }
  static bool Near(const files::RgbImage& image, int x, int y, Color c) {
    // Pixels are three bytes, row after row, so (x, y) starts at (y * width + x) * 3; at width
    // 1024, (5, 5) starts at byte 15375. The coordinates are not checked and must lie inside the
    // image.
    const auto* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
    // The wanted channel is scaled to 0-255 and rounded. The slack of 12 absorbs JPEG loss: 0.3
    // becomes 77 and accepts 65 to 89.
    auto close = [](int v, float want) { return std::abs(v - static_cast<int>(want * 255.0f + 0.5f)) <= 12; };
    return close(p[0], c.r) && close(p[1], c.g) && close(p[2], c.b);
  }
  // Pixels that are clearly not the base colour: the stamps.
  static int Stamped(const files::RgbImage& image, Color base) {
    int n = 0;
    // Looks at one pixel in four, so the result is a count of samples; a 1024 by 1024 image gives
    // at most 262144.
    for (int y = 0; y < image.height; y += 2) {
      for (int x = 0; x < image.width; x += 2) n += Near(image, x, y, base) ? 0 : 1;
    }
    return n;
  }
  // The stamped pixels show the decal's own picture: mostly its colours, several of them, not
  // one mark colour.
  static void ExpectPictureColours(const files::RgbImage& image, Color base, const paint::Texture& picture) {
    std::vector<std::array<int, 3>> colours;
    // Builds the picture's palette of distinct colours, which the stamped pixels are matched
    // against below.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
      const std::array<int, 3> c{picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]};
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    std::vector<int> uses(colours.size(), 0);
    int stamped = 0, matched = 0;
    for (int y = 0; y < image.height; y += 2) {
      for (int x = 0; x < image.width; x += 2) {
        if (Near(image, x, y, base)) continue;
        ++stamped;
        const auto* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
        for (std::size_t k = 0; k < colours.size(); ++k) {
          // The three channel differences are summed: 20, 20 and 19 make 59 and match, 20 three
          // times makes 60 and does not. The break at the first match counts a pixel once, so
          // matched cannot exceed stamped.
          if (std::abs(p[0] - colours[k][0]) + std::abs(p[1] - colours[k][1]) + std::abs(p[2] - colours[k][2]) < 60) {
            ++matched;
            ++uses[k];
            break;
          }
        }
      }
    }
    ASSERT_GT(stamped, 0);
    // Of 1000 stamped samples more than 800 must match. The rest is room for pixels that blending
    // or JPEG loss moved away from the palette.
    EXPECT_GT(matched, stamped * 8 / 10);
    // Two palette colours must each cover more than a tenth of the stamp, so a mark in a single
    // colour fails even if that colour is in the picture.
    EXPECT_GE(std::count_if(uses.begin(), uses.end(), [stamped](int n) { return n > stamped / 10; }), 2);
  }
};

// Follows one painted car through the colour step and two saves. The first save is compared with
// the file, the state and the reloaded texture, the second with what the first left behind.
TEST_F(WrapPanelTest, APaintedCarPicksItsBaseColourThenEachDecalSaveWritesTheImageAndAppendsAState) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = true;
    m.currentColorMainColor = kPaint;
    // Differs from white on purpose, so the later check on the working outer colour shows that the
    // panel replaced it.
    m.currentColorOuterColor = {1, 0, 0, 1};
    m.currentColorReflectionValue = 0.76f;
  });
  StartGarage();
  // Enough for two saves at 1000, with 500 left to show that nothing more was charged.
  SetMoney(2500);
  OpenWrap();
  EXPECT_TRUE(Panel()->ColorSelectParent->activeSelf());
  EXPECT_FLOAT_EQ(Panel()->ReflectionSlider->value(), 0.76f);  // the car's reflection, not the slider's floor
  EXPECT_FLOAT_EQ(Working().ShaderReflectionValue, 0.76f);
  EXPECT_FALSE(Panel()->DecalMainParent->activeSelf());
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(game.harness().VisibleTexts().size() > 0);
  // Confirming without touching the picker keeps the car's main colour as the base.
  EXPECT_EQ(AppValueFlags::Held()->ColorEditForDecalUITemoColor, kPaint);
  EXPECT_EQ(Working().ShaderOuterColor, Color::White());
  ASSERT_TRUE(PressPopup("AcceptButton"));
  // Confirming the colour reloads the panel, which then opens on decals in edit mode.
  Panel()->SetColorSelectButton();
  game.RunFor(1);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->ColorSelectParent->activeSelf());
  EXPECT_TRUE(Panel()->DecalMainParent->activeSelf());
  EXPECT_TRUE(Controller().isEdit);
  EXPECT_EQ(Panel()->PriceMoneyColorText->text, "1000");

  // A decal chosen while the save is on its way, before the panel reloads, is the one the
  // next save stamps.
  ASSERT_TRUE(Panel()->BuyButton->activeSelf());
  // The order matters: the purchase starts with Stickers_8 selected and the pick of Flags_3 comes
  // after it. The first state must therefore name Stickers_8, while the reloaded controller
  // already holds Flags_3.
  Panel()->SetBuyButton();
  ASSERT_TRUE(Press("OpenDecalListButton"));
  ASSERT_TRUE(Press("DecalCategory_Flag"));
  ASSERT_TRUE(Press("Decal_Flags_3"));
  game.RunFor(1.2);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Controller().SelectedDecalID, ModificationDecalID::Flags_3);
  EXPECT_EQ(Money(), 1500);
  EXPECT_TRUE(Stored().ColorDecalActive);
  EXPECT_FALSE(Stored().ColorPaintActive);
  // The flag is down after the save; from here on the saved image serves as the base.
  EXPECT_FALSE(AppValueFlags::Held()->ColorEditForDecalUI);
  const auto bytes = files::ReadFile(DecalFile());
  ASSERT_TRUE(bytes.has_value());
  const auto image = files::DecodeJpeg(*bytes);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 1024);
  EXPECT_EQ(image->height, 1024);
  // A corner pixel lies away from the stamp, so it shows that the base colour fills the image.
  EXPECT_TRUE(Near(*image, 5, 5, kPaint));
  const int firstStamp = Stamped(*image, kPaint);
  EXPECT_GT(firstStamp, 100);  // the edit ray met the car and the stamp is in the image
  ExpectPictureColours(*image, kPaint, *content::MakeDecalPicture(ModificationDecalID::Stickers_8));
  DecalStates states = States();
  ASSERT_EQ(states.decalState.size(), 1u);
  // The state holds the same encoded bytes as the file, not a second encoding.
  EXPECT_EQ(states.decalState[0].DecalTexture, std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
  EXPECT_EQ(states.decalState[0].modificationDecalID, "Stickers_8");
  EXPECT_FLOAT_EQ(states.decalState[0].SavedScale, 0.5f);
  EXPECT_TRUE(game.log().Contains("Kb was saved as: "));

  // The reloaded panel starts on the saved image, pixel for pixel; a second save paints over it.
  EXPECT_TRUE(Panel()->DecalMainParent->activeSelf());
  // This is a reference into the current controller, so it is used before the next BuyDecal
  // reloads the panel.
  const auto& base = Controller().p3dPaintableTexture->BaseTexture;
  ASSERT_TRUE(base && base->HasPixels());
  // Exact equality is possible because both sides decode the same JPEG; the loss happened when it
  // was encoded.
  EXPECT_EQ(base->pixels, image->pixels);
  BuyDecal();
  EXPECT_EQ(Money(), 500);
  states = States();
  ASSERT_EQ(states.decalState.size(), 2u);
  EXPECT_EQ(states.decalState[1].modificationDecalID, "Flags_3");
  const auto second = files::ReadFile(DecalFile());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(states.decalState[1].DecalTexture, std::vector<std::uint8_t>(second->begin(), second->end()));
  // Only the newest state carries a picture: the stored value grows by a placement, not a picture.
  EXPECT_TRUE(states.decalState[0].DecalTexture.empty());
  EXPECT_EQ(states.decalState[0].modificationDecalID, "Stickers_8");
  // (at most four characters per byte in the JSON)
  EXPECT_LT(prefs::PlayerPrefs::GetString(StatesKey()).size(), second->size() * 4 + 1024);
  const auto again = files::DecodeJpeg(*second);
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(Near(*again, 5, 5, kPaint));
  // A tenth of the count may go missing, as encoding the image again can shift pixels near the
  // edge of the tolerance.
  EXPECT_GE(Stamped(*again, kPaint), firstStamp * 9 / 10);  // the first decal is still there
}

// Both obstacles are tried in one garage session, so a charge or a state left by either failed
// save would still show in the final purchase.
TEST_F(WrapPanelTest, AnUnwritableDecalImageChargesNothingAndKeepsTheCarsLook) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = "GoldColor9Paint";
  });
  StartGarage();
  SetMoney(3000);
  namespace fs = std::filesystem;
  const fs::path data = files::PersistentDataPath();
  struct Blocker {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and get the data folder and the
    // image path as arguments.
    void (*block)(const fs::path& data, const std::string& image);
    const char* toast;  // under the short word
  };
  const Blocker blockers[] = {
      {"a file where the folder goes",
       [](const fs::path& data, const std::string&) {
         // An earlier folder is removed first, because a file cannot be written under a name that
         // a folder holds.
         fs::remove_all(data / "DecalSavedOutput");
         ASSERT_EQ(files::WriteFileAtomic("DecalSavedOutput", "x"), files::Status::Ok);
       },
       "THE DECAL WAS NOT SAVED: A FILE STANDS WHERE ITS FOLDER SHOULD BE"},
      {"a folder where the image goes",
       [](const fs::path& data, const std::string& image) {
         fs::remove_all(data / "DecalSavedOutput");
         // Makes a folder under the image's own file name. The child inside keeps it from being
         // empty, so a simple remove cannot clear it out of the way.
         fs::create_directories(data / image / "inside");
       },
       "THE DECAL WAS NOT SAVED: A FOLDER STANDS WHERE THE FILE SHOULD BE"},
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.name);
    OpenWrap();
    // The obstacle is set up after the panel has opened, so it is the save that meets it.
    b.block(data, DecalFile());
    // Copied by value, to compare with the stored modification after the failed save.
    const Modification before = Stored();
    const std::string statesBefore = prefs::PlayerPrefs::GetString(StatesKey());
    // Cleared so that messages from the previous round cannot satisfy or break the log checks.
    game.log().Clear();
    BuyDecal();
    EXPECT_EQ(Money(), 3000);
    EXPECT_EQ(Stored().ColorDecalActive, before.ColorDecalActive);
    EXPECT_EQ(Stored().ColorSkinActive, before.ColorSkinActive);
    EXPECT_EQ(Stored().CurrentColorName, before.CurrentColorName);
    EXPECT_EQ(Stored().OldSkinName, before.OldSkinName);
    EXPECT_EQ(prefs::PlayerPrefs::GetString(StatesKey()), statesBefore);
    EXPECT_TRUE(game.log().Contains("DECAL KAYIR YAPILAMADI"));
    EXPECT_FALSE(game.log().Contains("Kb was saved as: "));
    const auto texts = game.harness().VisibleTexts();
    // The toast says what failed and why.
    const std::string toast = LanguageManager::Instance->FailText + "\n" + b.toast;
    EXPECT_NE(std::find(texts.begin(), texts.end(), toast), texts.end()) << "no toast";
    // Lets the first round's toast disappear before the second round searches the visible texts.
    game.RunFor(3);  // the toast goes
  }
  // With the way clear the same save goes through.
  fs::remove_all(data / "DecalSavedOutput");
  // The panel is not opened again: the same one that failed must be able to save. 3000 - 1000
  // leaves 2000, and a single state shows that the failures appended none.
  BuyDecal();
  EXPECT_EQ(Money(), 2000);
  EXPECT_TRUE(Stored().ColorDecalActive);
  EXPECT_EQ(States().decalState.size(), 1u);
}

TEST_F(WrapPanelTest, ASkinnedCarGoesStraightToDecalsAndResetBringsTheSkinBack) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = "GoldColor9Paint";
  });
  StartGarage();
  // Pays for exactly one save, which sets up the refused second one.
  SetMoney(1000);
  OpenWrap();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(Panel()->DecalMainParent->activeSelf());
  EXPECT_EQ(Panel()->oldSkinNameSave, "GoldColor9Paint");
  {
    // Decals go onto the skin's own picture, stretched over the paint.
    const auto skin = content::MakeSkinPicture(ModificationColorID::GoldColor9Paint);
    const auto shown = Controller().p3dPaintableTexture->Current();
    ASSERT_TRUE(shown && shown->HasPixels());
    int same = 0, samples = 0;
    // Sparse sampling, mapped back by nearest pixel: if the skin picture is 512 wide and the shown
    // one 1024, x = 37 reads column 18. The sample counter advances together with x.
    for (int y = 0; y < shown->height; y += 37) {
      for (int x = 0; x < shown->width; x += 37, ++samples) {
        const auto* a = &shown->pixels[(static_cast<size_t>(y) * static_cast<size_t>(shown->width) + static_cast<size_t>(x)) * 3];
        const size_t sx = static_cast<size_t>(x * skin->width / shown->width), sy = static_cast<size_t>(y * skin->height / shown->height);
        const auto* b = &skin->pixels[(sy * static_cast<size_t>(skin->width) + sx) * 3];
        same += std::equal(a, a + 3, b) ? 1 : 0;
      }
    }
    // Nine tenths rather than full equality, because the panel's scaling may round differently at
    // colour borders.
    EXPECT_GT(same, samples * 9 / 10);
  }
  BuyDecal();
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(Stored().ColorDecalActive);
  // The skin's name moves here on the save, and the reset below puts it back into CurrentColorName
  // and empties this field.
  EXPECT_EQ(Stored().OldSkinName, "GoldColor9Paint");
  EXPECT_EQ(Body()->name, "CarPaintSkinDecal");

  // Short of money now: nothing is charged or saved, edit mode stays.
  Panel()->SetBuyButton();
  EXPECT_EQ(States().decalState.size(), 1u);
  EXPECT_TRUE(Panel()->BuyButton->activeSelf());

  // With a decal stored this opens a popup, and the reset happens on its AcceptButton. The stored
  // data is restored at once; the panel itself needs the following second to reload.
  Panel()->SetResetButton(true);
  ASSERT_TRUE(PressPopup("AcceptButton"));
  EXPECT_TRUE(Stored().ColorSkinActive);
  EXPECT_FALSE(Stored().ColorDecalActive);
  EXPECT_EQ(Stored().CurrentColorName, "GoldColor9Paint");
  EXPECT_EQ(Stored().OldSkinName, "");
  EXPECT_FALSE(prefs::PlayerPrefs::HasKey(StatesKey()));
  game.RunFor(1);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Body()->name, "CarPaintSkinDecal");  // the reloaded panel paints on the skin again
}

TEST_F(WrapPanelTest, TheDecalListShowsOneCategoryInCatalogueOrderAndAPickReturnsToEditing) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = "GoldColor9Paint";
  });
  StartGarage();
  OpenWrap();
  EXPECT_TRUE(Panel()->DecalMainParent->activeSelf());
  EXPECT_FALSE(Panel()->DecalListParent->activeSelf());
  ASSERT_TRUE(Press("OpenDecalListButton"));
  EXPECT_FALSE(Panel()->DecalMainParent->activeSelf());
  EXPECT_TRUE(Panel()->DecalListParent->activeSelf());
  ASSERT_EQ(Panel()->DecalCategoryParent->transform().childCount(), 5);
  ASSERT_TRUE(Press("DecalCategory_Logos"));
  // Entries of the other categories stay in the list as inactive children, so the active ones are
  // picked out.
  std::vector<std::string> shown;
  for (engine::Transform* child : Panel()->ContentDecalList->transform().Children()) {
    if (child->gameObject().activeSelf()) shown.push_back(child->gameObject().name);
  }
  std::vector<std::string> expected;
  // The expected names are taken in catalogue order, so comparing the vectors checks membership,
  // order and duplicates together.
  for (const Decals& d : content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.decals) {
    if (d.modificationDecalCategory == ModificationDecalCategory::Logos) {
      expected.push_back("Decal_" + std::string(engine::EnumName(d.modificationDecalID)));
    }
  }
  EXPECT_EQ(shown, expected);
  // The child count covers hidden entries too, so it must stay the same when another category is
  // chosen.
  const int entries = Panel()->ContentDecalList->transform().childCount();
  ASSERT_TRUE(Press("DecalCategory_Flag"));
  EXPECT_EQ(Panel()->ContentDecalList->transform().childCount(), entries);  // filtered, not rebuilt
  Panel()->SetCameraActive(false);
  ASSERT_TRUE(Press("Decal_Flags_3"));
  EXPECT_TRUE(Panel()->DecalMainParent->activeSelf());
  EXPECT_FALSE(Panel()->DecalListParent->activeSelf());
  EXPECT_EQ(Controller().SelectedDecalID, ModificationDecalID::Flags_3);
  EXPECT_TRUE(Controller().isEdit);
  // The button that opens the list takes on the picked decal's sprite.
  EXPECT_EQ(Panel()->AddDecalBG->SpriteName(), "Flags_3");
}

TEST_F(WrapPanelTest, ResetWithoutADecalDoesNothingAndResetAfterDecalsOnPaintReturnsToTheColourStep) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = true;
    m.currentColorMainColor = kPaint;
  });
  StartGarage();
  SetMoney(1000);
  // Stands in for a confirmed colour step: with the flag and colour set before opening, the panel
  // starts on decals and BuyDecal finds its button.
  AppValueFlags::Held()->ColorEditForDecalUI = true;
  AppValueFlags::Held()->ColorEditForDecalUITemoColor = kPaint;
  OpenWrap();
  // No decal is stored yet, so there is nothing to confirm and no popup appears.
  Panel()->SetResetButton(true);
  EXPECT_EQ(Popup(), nullptr);
  BuyDecal();
  Panel()->SetResetButton(true);
  ASSERT_TRUE(PressPopup("AcceptButton"));
  EXPECT_TRUE(Stored().ColorPaintActive);
  EXPECT_EQ(Stored().currentColorMainColor, kPaint);
  EXPECT_FALSE(prefs::PlayerPrefs::HasKey(StatesKey()));
  game.RunFor(1);
  ASSERT_NE(Panel(), nullptr);
  // The flag set by hand no longer applies after the save, so the reloaded panel asks for a base
  // colour again.
  EXPECT_TRUE(Panel()->ColorSelectParent->activeSelf());
}

}  // namespace
