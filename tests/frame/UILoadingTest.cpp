/*
 * Runs the loading screen in a headless world and reads back its texts, bar, cover and pictures
 * after chosen stretches of simulated time. The fixture builds the screen from its template; the
 * tests then set its target value or start one of its routines and let frames pass. Waits are
 * checked by looking just before and just after the moment they should end. The slideshow test
 * builds its own world, because it must control the first random draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LoadingScreenTemplate.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "tests/support/HeadlessWorld.h"
#include "texts/LanguageManager.h"

namespace {

using testing_support::HeadlessWorld;

// An interstitial request leaves this line in the log while no ad is ready, so counting the line
// counts the requests.
constexpr const char* kAsked = "AdmostShowInterstitial -> NOT READY";

// The text holder, the ad entry and the loading screen from its template, as the start-up makes
// them; `pictures` replaces the slideshow's pictures when given.
struct UILoadingTest : ::testing::Test {
  HeadlessWorld h{7};
  UILoading* loading = nullptr;

  // With null the four pictures that come with the templates stay; an empty list leaves the screen
  // with none. The swap has to precede the first frame, since the screen has loaded its pictures
  // by the end of it.
  void Create(const std::vector<std::string>* pictures = nullptr) {
    engine::World& w = h.world();
    content::RegisterLoadingScreenTemplates(w.resources());
    if (pictures) {
      for (const auto& asset : w.resources().LoadAll("UILoading")) w.resources().Unregister("UILoading/" + asset->name);
      w.resources().UnloadUnusedAssets();
      for (const std::string& name : *pictures) w.resources().RegisterAsset<engine::Sprite>("UILoading/" + name);
    }
    w.CreateObject("LanguageManager").AddComponent<LanguageManager>();
    w.CreateObject("AdsManager").AddComponent<AdsManager>();
    loading = w.Instantiate(w.resources().LoadTemplate(content::paths::UILoadingCanvas))->GetComponent<UILoading>();
  }
  float Fill() const { return loading->LoadingSliderBG->fillAmount(); }
  std::string Percent() const { return loading->LoadingText->text; }
};

TEST_F(UILoadingTest, ShowsItselfWithItsTextsATipAndThePicturesOnceItStarts) {
  Create();
  h.RunFrame();
  const LanguageManager& texts = *LanguageManager::Instance;
  // Blank texts would let the header comparison below pass without proving anything.
  ASSERT_FALSE(texts.CityParkingText.empty());
  EXPECT_TRUE(loading->Shown());
  EXPECT_EQ(loading->HeaderText->text, texts.CityParkingText + " " + texts.SimulatorText);
  EXPECT_EQ(loading->DescText->text, texts.LoadingDescText);
  const auto& tips = texts.LoadingTipsText;
  EXPECT_NE(std::find(tips.begin(), tips.end(), loading->TipsText->text), tips.end());
  EXPECT_EQ(loading->spriteAssets.size(), 4u);
  EXPECT_FALSE(loading->LoadingBG->SpriteName().empty());
  EXPECT_EQ(loading->ADSShowIgnoreCounter, 1);
  EXPECT_EQ(Percent(), "0%");
}

TEST_F(UILoadingTest, TheBarEasesTowardItsTargetWithoutOvershootAndShowsThePercentage) {
  Create();
  h.RunFrame();
  loading->TargetSliderValue = 0.5f;
  int frames = 0;
  // Half of the way to 0.5 takes 28 frames, which pins the easing speed. The limit of 100 ends the
  // loop if the bar stands still, and the count then fails the check.
  while (Fill() <= 0.25f && frames < 100) {
    h.RunFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 28);
  for (int i = 0; i < 600; ++i) {
    h.RunFrame();
    ASSERT_LE(Fill(), 0.5f);
  }
  EXPECT_EQ(Percent(), "50%");

  loading->TargetSliderValue = 1;
  // At 0.995 the bar is still short of 1, yet the text has to read 100%; cutting off the fraction
  // would give 99%.
  ASSERT_TRUE(h.RunUntil([&] { return Fill() >= 0.995f; }, 10));
  h.RunFrame();
  EXPECT_EQ(Percent(), "100%");

  loading->ResetLoading();
  h.RunFrame();
  EXPECT_FALSE(loading->Shown());
  EXPECT_EQ(Percent(), "0%");
}

TEST_F(UILoadingTest, WaitLoadingHidesAfterThreeSecondsAndLetsGoOfThePictures) {
  Create();
  h.RunFrame();
  loading->TargetSliderValue = 1;
  loading->StartCoroutine(loading->WaitLoading());
  // 2.95 s and then 0.1 s more put the two looks on either side of the three-second mark.
  h.RunFor(2.95);
  EXPECT_TRUE(loading->Shown());
  EXPECT_FALSE(loading->spriteAssets.empty());
  const int loadedWhileShown = h.world().resources().LoadedCount();
  h.RunFor(0.1);
  EXPECT_FALSE(loading->Shown());
  EXPECT_EQ(loading->TargetSliderValue, 0);
  EXPECT_EQ(Fill(), 0);
  EXPECT_TRUE(loading->spriteAssets.empty());
  EXPECT_EQ(loading->LoadingBG->sprite, nullptr);
  EXPECT_FALSE(h.world().routines().IsRunning(loading->LoadingBGLoopTemp));
  EXPECT_FALSE(h.world().routines().IsRunning(loading->LoadingTipsLoopTemp));
  // Nothing holds the four pictures any more, so the store let them go.
  EXPECT_LE(h.world().resources().LoadedCount(), loadedWhileShown - 4);

  // A later opening loads them again.
  loading->LoadingActive();
  EXPECT_EQ(loading->spriteAssets.size(), 4u);
  EXPECT_TRUE(h.world().routines().IsRunning(loading->LoadingBGLoopTemp));
}

TEST_F(UILoadingTest, FromTheThirdOpeningEachAsksForAnInterstitialOneSecondAfterIt) {
  Create();
  h.RunFor(2);  // the start-up's opening
  loading->ResetLoading();
  loading->LoadingActive();  // the second
  h.RunFor(2);
  EXPECT_EQ(h.log().Count(kAsked), 0);

  for (int opening = 3; opening <= 4; ++opening) {
    SCOPED_TRACE(opening);
    loading->ResetLoading();
    loading->LoadingActive();
    EXPECT_EQ(loading->ADSShowIgnoreCounter, opening);
    h.RunFor(0.95);
    // Opening 3 expects 0 requests after 0.95 s and 1 after 1.05 s; opening 4 expects 1, then 2.
    EXPECT_EQ(h.log().Count(kAsked), opening - 3);
    h.RunFor(0.1);
    EXPECT_EQ(h.log().Count(kAsked), opening - 2);
  }
}

// The first whole-number draw of a fresh source with that seed.
int FirstDraw(std::uint32_t seed, int count) { return engine::RandomSource(seed).Range(0, count); }

TEST(UILoadingSlideshowTest, PicturesFollowEachOtherFromARandomStartThroughTheBlackCover) {
  // A seed whose first draw starts the slideshow at the second of three pictures.
  std::uint32_t seed = 1;
  while (FirstDraw(seed, 3) != 1) ++seed;
  // The world gets the seed just found, so its first Range(0, 3) yields 1, the index of B.
  HeadlessWorld h(seed);
  engine::World& w = h.world();
  content::RegisterLoadingScreenTemplates(w.resources());
  for (const auto& asset : w.resources().LoadAll("UILoading")) w.resources().Unregister("UILoading/" + asset->name);
  w.resources().UnloadUnusedAssets();
  for (const char* name : {"A", "B", "C"}) w.resources().RegisterAsset<engine::Sprite>(std::string("UILoading/") + name);
  // No text holder: nothing else draws before the slideshow.
  auto* loading = w.Instantiate(w.resources().LoadTemplate(content::paths::UILoadingCanvas))->GetComponent<UILoading>();

  h.RunFrame();
  std::vector<std::string> shown;
  float lastAlpha = 1;
  bool coverRoseWhileShowing = false;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const std::string name = loading->LoadingBG->SpriteName();
    // The comparison is with the last entry alone, so coming round to the first picture is
    // recorded again: B, C, A, B.
    if (shown.empty() || shown.back() != name) {
      // A new picture appears only under a full cover.
      if (!shown.empty()) {
        EXPECT_GT(loading->SolidBG->color.a, 0.95f);
      }
      shown.push_back(name);
    }
    h.RunFrame();
    // lastAlpha starts at 1, the full cover, so the first frame cannot count as a rise. The rise
    // must come while the first picture is still the latest one recorded, which shows the cover
    // closing before the change.
    if (shown.size() == 1 && loading->SolidBG->color.a > lastAlpha) coverRoseWhileShowing = true;
    lastAlpha = loading->SolidBG->color.a;
  }
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4), (std::vector<std::string>{"B", "C", "A", "B"}));
  EXPECT_TRUE(coverRoseWhileShowing);  // it faded out, waited, then faded back in
}

TEST_F(UILoadingTest, WithoutPicturesTheCoverStaysClearAndTheRestWorks) {
  const std::vector<std::string> none;
  Create(&none);
  h.RunFor(1);
  EXPECT_TRUE(loading->Shown());
  EXPECT_TRUE(loading->spriteAssets.empty());
  EXPECT_EQ(loading->LoadingBG->sprite, nullptr);
  EXPECT_EQ(loading->SolidBG->color.a, 0);
  loading->TargetSliderValue = 1;
  h.RunFor(1);
  EXPECT_GT(Fill(), 0.5f);
}

TEST_F(UILoadingTest, AFakeLoadRaisesTheBarOverSevenSecondsThenHidesThreeSecondsLater) {
  // Sound starts out switched on, so the silence during the load and the unchanged "1" at the end
  // both mean something.
  prefs::PlayerPrefs::SetString("SoundIndex", "1");
  h.world().CreateObject("SoundManager").AddComponent<SoundManager>();
  Create();
  h.RunFrame();
  // Closed first, so that the next opening is the one FakeLoading makes. The routine runs up to
  // its first wait inside StartCoroutine, which is why the checks after it need no frame.
  loading->ResetLoading();
  const int openings = loading->ADSShowIgnoreCounter;
  loading->StartCoroutine(loading->FakeLoading());
  EXPECT_TRUE(loading->Shown());
  EXPECT_EQ(loading->ADSShowIgnoreCounter, openings + 1);
  EXPECT_FALSE(SoundManager::SoundActive());

  for (double at : {1.75, 3.5, 5.25}) {
    // The target grows evenly over 7 s: 1.75 / 7 = 0.25, then 0.5 and 0.75. The tolerance leaves
    // room for the frame step.
    h.RunFor(1.75);
    EXPECT_NEAR(loading->TargetSliderValue, at / 7, 0.01) << at;
    EXPECT_FALSE(SoundManager::SoundActive());
  }
  // 5.25 + 1.8 = 7.05 s, just past the rise. Another 2.9 s make 9.95 s, still inside the
  // three-second wait, and the last 0.2 s pass its end.
  h.RunFor(1.8);
  EXPECT_FLOAT_EQ(loading->TargetSliderValue, 1);
  EXPECT_TRUE(loading->Shown());
  // The sounds are back while the screen is still up.
  EXPECT_TRUE(SoundManager::SoundActive());
  EXPECT_EQ(prefs::PlayerPrefs::GetString("SoundIndex"), "1");
  h.RunFor(2.9);
  EXPECT_TRUE(loading->Shown());
  h.RunFor(0.2);
  EXPECT_FALSE(loading->Shown());
}

}  // namespace
