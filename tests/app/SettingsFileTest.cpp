// A settings.json the player edited and broke is said where the player looks: one line on
// standard error with the file, its line and column, and a toast once the loading screen goes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/files/TempFolder.h"

namespace {

struct GameRun {
  int status = -1;
  std::string printed, errors, log;
};

GameRun Start(const std::string& settings) {
  testing_files::TempFolder folder;
  const auto data = folder.Path() / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.json") << settings;
  std::ofstream(folder.Path() / "script.txt") << "wait 25\nquit\n";
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string command = std::string(CARPARK_BINARY) + " --fast --script '" +
                              (folder.Path() / "script.txt").string() + "' --data-dir '" + data.string() + "' >'" +
                              (folder.Path() / "out.txt").string() + "' 2>'" + (folder.Path() / "err.txt").string() +
                              "'";
  GameRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.printed = read(folder.Path() / "out.txt");
  run.errors = read(folder.Path() / "err.txt");
  run.log = read(data / "carpark.log");
  // The paths in the lines, as a reader of the test sees them.
  for (std::string* text : {&run.errors, &run.log}) {
    for (auto at = text->find(data.string()); at != std::string::npos; at = text->find(data.string())) {
      text->replace(at, data.string().size(), "DATA");
    }
  }
  return run;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SettingsFileTest, ABrokenFileIsSaidOnceWithItsLineAndColumnAndTheGamePlaysOnTheDefaults) {
  struct Case {
    const char* settings;
    const char* problem;
  };
  for (const Case& c : {
           // A trailing comma, as a hand edit leaves one: the brace on line 3 is where it breaks.
           Case{"{\"PlayerName\": \"Ada\",\n \"Ads\": \"none\",\n}\n", "line 3, column 1: syntax error"},
           Case{"{\"PlayerName\": \"Ada\" \"Ads\": \"none\"}", "line 1, column 26: syntax error"},
           Case{"[\"PlayerName\", \"Ada\"]", "it is not a JSON object"},
       }) {
    SCOPED_TRACE(c.settings);
    const GameRun run = Start(c.settings);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string said = "carpark: DATA/settings.json is ignored, the defaults are used: " + std::string(c.problem);
    EXPECT_EQ(run.errors.rfind(said, 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    // The log says it once too, and a syntax error is not called a wrong kind of value.
    EXPECT_EQ(Count(run.log, "GameSettings -> DATA/settings.json -> "), 1u) << run.log;
    if (std::string(c.problem).find("syntax") != std::string::npos) {
      EXPECT_EQ(run.log.find("not a JSON object"), std::string::npos) << run.log;
    }
    EXPECT_NE(run.printed.find("SETTINGS.JSON IS IGNORED, THE DEFAULTS ARE USED"), std::string::npos) << run.printed;
    EXPECT_NE(run.printed.find("settings.json, " + std::string(c.problem)), std::string::npos) << run.printed;
  }
}

TEST(SettingsFileTest, AValueOfTheWrongKindOrAnUnknownKeyIsSaidOnceAndTheDefaultIsUsed) {
  struct Case {
    const char* settings;
    std::vector<const char*> problems;  // one line each, in the file's key order
  };
  for (const Case& c : {
           Case{R"({"RoomServers": 5, "PlayerName": 42})",
                {"\"PlayerName\" is a number, not a text in double quotes; its default is used",
                 "\"RoomServers\" is a number, not a text in double quotes; its default is used"}},
           Case{R"({"Ads": true})", {"\"Ads\" is true or false, not a text in double quotes; its default is used"}},
           Case{R"({"PlayerName": ["Ada"]})",
                {"\"PlayerName\" is a list, not a text in double quotes; its default is used"}},
           Case{R"({"PrivacyLink": null})", {"\"PrivacyLink\" is null, not a text in double quotes; its default is used"}},
           // A misspelt key, beside one that is used.
           Case{R"({"PlayerName": "Ada", "RoomServer": "eu=127.0.0.1:7420"})",
                {"\"RoomServer\" is not a setting the game knows; it is ignored"}},
       }) {
    SCOPED_TRACE(c.settings);
    const GameRun run = Start(c.settings);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::string said;
    for (const char* problem : c.problems) said += "carpark: DATA/settings.json: " + std::string(problem) + "\n";
    EXPECT_EQ(run.errors, said);
    for (const char* problem : c.problems) {
      EXPECT_EQ(Count(run.log, "GameSettings -> DATA/settings.json -> " + std::string(problem)), 1u) << run.log;
      // On the toast (printed with each screen it stands over).
      EXPECT_NE(run.printed.find(problem), std::string::npos) << problem;
    }
    EXPECT_NE(run.printed.find("PART OF SETTINGS.JSON IS NOT USED"), std::string::npos) << run.printed;
    EXPECT_EQ(run.printed.find("SETTINGS.JSON IS IGNORED"), std::string::npos);
  }
}

TEST(SettingsFileTest, AGoodFileIsNotMentioned) {
  const GameRun run = Start("{\"PlayerName\": \"Ada\"}\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.printed.find("SETTINGS.JSON"), std::string::npos);
}

}  // namespace
