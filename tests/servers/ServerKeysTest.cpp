// The servers' keys, as an operator meets them: asking for a key prints the one that exists or
// says how it is made, never makes one, and a server that fails to start leaves none behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rooms/RoomKeys.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program run to its end in `folder`, with its output kept apart from the folder.
Ran RunIn(const fs::path& folder, const std::string& program, const std::string& arguments) {
  testing_files::TempFolder outputs;
  const std::string command = "cd '" + folder.string() + "' && '" + program + "' " + arguments + " >'" +
                              (outputs.Path() / "out").string() + "' 2>'" + (outputs.Path() / "err").string() + "'";
  Ran ran;
  const int status = std::system(command.c_str());
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.out = Read(outputs.Path() / "out");
  ran.err = Read(outputs.Path() / "err");
  return ran;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  return out;
}

TEST(ServerKeysTest, PrintingAKeyThatIsNotThereFailsInOneLineAndMakesNone) {
  struct Case {
    std::string program, arguments, said;
  };
  for (const Case& c : {
           Case{CARPARK_ROOMS_PROGRAM, "--print-key",
                "carpark-rooms: there is no key file carpark-rooms.key: starting carpark-rooms makes it (--key-file "
                "names another file)\n"},
           Case{CARPARK_ROOMS_PROGRAM, "--open --print-key --key-file keys/rooms.key",
                "carpark-rooms: there is no key file keys/rooms.key: starting carpark-rooms makes it (--key-file "
                "names another file)\n"},
           // A mistyped --data.
           Case{CARPARK_BACKEND_PROGRAM, "--data backnd.sqlite --print-room-key",
                "carpark-backend: there is no key file backnd.sqlite.room-key: starting carpark-backend with this "
                "--data makes it (--room-key names another file)\n"},
       }) {
    SCOPED_TRACE(c.arguments);
    testing_files::TempFolder folder;
    const Ran ran = RunIn(folder.Path(), c.program, c.arguments);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, c.said);
    EXPECT_TRUE(Entries(folder.Path()).empty()) << Entries(folder.Path()).front();
  }
}

TEST(ServerKeysTest, ABackendThatCannotStartLeavesNoKeyBehind) {
  testing_files::TempFolder folder;
  // Nothing listens on port 1: the database cannot be reached.
  Ran ran = RunIn(folder.Path(), CARPARK_BACKEND_PROGRAM, "--data postgresql://nobody@127.0.0.1:1/none --port 0");
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_TRUE(Entries(folder.Path()).empty());
  // A certificate that is not there.
  ran = RunIn(folder.Path(), CARPARK_BACKEND_PROGRAM, "--data b.sqlite --port 0 --tls-cert no.pem --tls-key no.pem");
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_FALSE(fs::exists(folder.Path() / "b.sqlite.room-key"));
}

TEST(ServerKeysTest, ARoomServerThatCannotStartLeavesNoKeyBehind) {
  struct Case {
    const char* arguments;
    const char* said;
  };
  for (const Case& c : {
           Case{"--ticket-key nothing-here", "carpark-rooms: --ticket-key: not a key, nor a file holding one: nothing-here\n"},
           // Open mode beside a key: neither is dropped in silence.
           Case{"--open --ticket-key abc",
                "carpark-rooms: --open and --ticket-key are alternatives: --ticket-key checks tickets and seals the "
                "traffic, --open does neither; give one (carpark-rooms --help lists the options)\n"},
       }) {
    SCOPED_TRACE(c.arguments);
    testing_files::TempFolder folder;
    const Ran ran = RunIn(folder.Path(), CARPARK_ROOMS_PROGRAM, c.arguments);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, c.said);
    EXPECT_TRUE(Entries(folder.Path()).empty());
  }
}

// The backend's own key file as the room server's --ticket-key: its public half is taken; the
// key the server makes at its start is the one --print-key prints afterwards.
TEST(ServerKeysTest, TheBackendsKeyFileIsATicketKeyAndTheStartMakesTheKeyThatIsPrinted) {
  testing_files::TempFolder folder;
  std::string error;
  const auto backendKey = rooms::LoadOrCreateKeyFile(folder.Path() / "backend.sqlite.room-key", error);
  ASSERT_TRUE(backendKey) << error;
  const fs::path serverKey = folder.Path() / "rooms.key";
  std::string started;
  {
    testing_support::ChildProcess rooms({CARPARK_ROOMS_PROGRAM, "--port", "0", "--key-file", serverKey.string(),
                                         "--ticket-key", (folder.Path() / "backend.sqlite.room-key").string()},
                                        {}, folder.Path() / "rooms.log");
    ASSERT_TRUE(rooms.ReadLine(testing_support::kProgramWait)) << Read(folder.Path() / "rooms.log");
    // The log says the key after the address: its whole line, not what is written of it yet.
    const auto said = testing_support::WaitForLine(folder.Path() / "rooms.log", "carpark-rooms: sealed with the server key ");
    EXPECT_TRUE(fs::exists(serverKey));
    EXPECT_EQ(rooms.Stop(30s), 0);
    ASSERT_TRUE(said) << "no key line in the log:\n" << Read(folder.Path() / "rooms.log");
    started = *said;
  }
  const Ran printed = RunIn(folder.Path(), CARPARK_ROOMS_PROGRAM, "--print-key --key-file rooms.key");
  ASSERT_EQ(printed.status, 0) << printed.err;
  ASSERT_EQ(printed.out.size(), 44u) << printed.out;
  EXPECT_NE(started.find("sealed with the server key " + printed.out.substr(0, 43) + " "), std::string::npos) << started;
  EXPECT_NE(started.find("tickets checked"), std::string::npos) << started;
}

TEST(ServerKeysTest, AWrongOptionIsSaidInOneLineWithWhereTheOptionsAre) {
  testing_files::TempFolder folder;
  for (const auto& [program, name] : {std::pair{std::string(CARPARK_ROOMS_PROGRAM), "carpark-rooms"},
                                      std::pair{std::string(CARPARK_BACKEND_PROGRAM), "carpark-backend"}}) {
    Ran ran = RunIn(folder.Path(), program, "--prot 7000");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, std::string(name) + ": unknown option --prot (" + name + " --help lists the options)\n");
    ran = RunIn(folder.Path(), program, "--port");
    EXPECT_EQ(ran.err, std::string(name) + ": --port needs a value (" + name + " --help lists the options)\n");
    ran = RunIn(folder.Path(), program, "--help");
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("(default 127.0.0.1"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find(name == std::string("carpark-rooms") ? "(default 7420" : "(default 7430"), std::string::npos)
        << ran.out;
  }
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

}  // namespace
