// The game program itself, played from a script as a player would on a desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/files/TempFolder.h"

namespace {

TEST(ScriptedHouseAdTest, DriftModeIsUnlockedByAHouseVideoAndTheGrantIsStored) {
  testing_files::TempFolder folder;
  const auto script = folder.Path() / "drift.txt";
  const auto data = folder.Path() / "data";
  // Past the start-up and the privacy consent, to the mode screen; the promotion runs 5 s.
  std::ofstream(script) << "wait 25\npress ACCEPT\nwait 2\npress CareerButton\nwait 2\npress ModeDrift\n"
                           "wait 1\nscreen\nwait 5\nquit\n";
  const auto out = folder.Path() / "out.txt";
  std::string command = CARPARK_BINARY;
  command.append(" --fast --script '").append(script.string()).append("' --data-dir '").append(data.string());
  command.append("' >'").append(out.string()).append("' 2>/dev/null");
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream printed(out);
  const std::string screen((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
  EXPECT_NE(screen.find("-- HouseAd --"), std::string::npos);
  auto opened = prefs::PreferenceStore::Open(data / prefs::PreferenceStore::kFileName);
  ASSERT_TRUE(opened.store);
  EXPECT_EQ(opened.store->GetString("DriftModeActive"), "Open");
  EXPECT_FALSE(opened.store->GetString("DriftModeTimer").empty());
}

}  // namespace
