// The README's photo mode run, played by the game program from the README's own script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ReadmeScript.h"

namespace {

// The printed screens, each from its "== Screen:" line to the next.
std::vector<std::string> Screens(const std::string& printed) {
  std::vector<std::string> out;
  const std::string mark = "== Screen: ";
  for (auto at = printed.find(mark); at != std::string::npos;) {
    const auto next = printed.find(mark, at + mark.size());
    out.push_back(printed.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return out;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(ReadmePhotoModeTest, PauseThenPhotoHideAndBackTwiceReturnsToDrivingInPark) {
  const auto script = readme::Script("photo-mode.txt");
  ASSERT_TRUE(script);
  const readme::Run run = readme::Play(*script);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> screens = Screens(run.printed);

  // What each step shows, in order: the pause screen, the photo panel, only the back button
  // while hidden, the panel again, and the driving screen.
  struct Step {
    const char* shows;
    const char* lacks;
  };
  const Step steps[] = {{"(PhotoModeButton)", "(PhotoBackButton)"},
                        {"(PhotoHideButton)", "(PauseButton)"},
                        {"(PhotoBackButton)", "(PhotoHideButton)"},
                        {"(PhotoHideButton)", "(PauseButton)"},
                        {"(PauseButton)", "(PhotoBackButton)"}};
  size_t at = 0;
  size_t photoFrom = 0;
  for (const Step& step : steps) {
    while (at < screens.size() && !(Has(screens[at], step.shows) && !Has(screens[at], step.lacks))) ++at;
    ASSERT_LT(at, screens.size()) << "no screen with " << step.shows << " without " << step.lacks << "\n"
                                  << run.printed;
    if (&step == &steps[1]) photoFrom = at;
    ++at;
  }
  const std::string& driving = screens[at - 1];
  EXPECT_TRUE(Has(driving, "== Screen: GamePlay(Clone) =="));

  // In photo mode the car is in first gear; back on the driving screen it is in park.
  for (size_t i = photoFrom; i + 1 < at; ++i) {
    EXPECT_TRUE(Has(screens[i], "gear 1,")) << screens[i];
  }
  const auto lastCar = driving.rfind("-- car: ");
  ASSERT_NE(lastCar, std::string::npos) << driving;
  EXPECT_TRUE(Has(driving.substr(lastCar), "gear P,")) << driving;
}

}  // namespace
