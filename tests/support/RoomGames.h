#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testing_support {

// The room server program and scripted games beside it in one folder, in real time: the server
// keeps the wall clock, which a game on --fast would outrun. Each game has a data folder of its
// own, and its script, output and errors beside it as <name>.txt, <name>.out and <name>.err.
class RoomGames {
 public:
  RoomGames(std::filesystem::path dir, std::string gameProgram, std::string roomsProgram)
      : dir_(std::move(dir)), game_(std::move(gameProgram)), rooms_(std::move(roomsProgram)) {}

  // Starts the server on a free port; false when it printed no address in time.
  bool StartServer() {
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{rooms_, "--port", "0"}, std::filesystem::path{},
                                             dir_ / "rooms.err");
    if (!server_->Started()) return false;
    const auto line = server_->ReadLine(std::chrono::seconds(30));
    if (!line || line->rfind(':') == std::string::npos) return false;
    address_ = *line;
    return true;
  }
  ChildProcess& Server() { return *server_; }
  // "host:port" as the server printed it, and its port.
  const std::string& ServerAddress() const { return address_; }
  std::string ServerPort() const { return address_.substr(address_.rfind(':') + 1); }

  // A game's data folder, with settings that name the room server at that port (the server's
  // own when empty) and the player, and its script.
  void AddGame(const std::string& name, const std::string& player, const std::string& script, const std::string& port = {}) {
    std::filesystem::create_directories(dir_ / name);
    std::ofstream(dir_ / name / "settings.json") << R"({"RoomServers": "eu=127.0.0.1:)" << (port.empty() ? ServerPort() : port)
                                                 << R"(", "PlayerName": ")" << player << "\"}";
    std::ofstream(dir_ / (name + ".txt")) << script;
    games_.push_back(name);
  }
  // Plays a game's script, in real time unless `fast`.
  std::unique_ptr<ChildProcess> Start(const std::string& name, bool fast = false) const {
    std::vector<std::string> argv{game_, "--script", (dir_ / (name + ".txt")).string(), "--data-dir", (dir_ / name).string()};
    if (fast) argv.push_back("--fast");
    return std::make_unique<ChildProcess>(argv, dir_ / (name + ".out"), dir_ / (name + ".err"));
  }

  std::string Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The end of the server's log and of each game's output, for a failure message.
  std::string Tail() const {
    std::vector<std::string> files{"rooms.err"};
    for (const std::string& g : games_) files.push_back(g + ".out");
    std::string out;
    for (const std::string& f : files) {
      if (!std::filesystem::exists(dir_ / f)) continue;
      const std::string all = Read(f);
      out += "--- " + f + " (end) ---\n" + all.substr(all.size() > 6000 ? all.size() - 6000 : 0) + "\n";
    }
    return out;
  }

 private:
  std::filesystem::path dir_;
  std::string game_;
  std::string rooms_;
  std::unique_ptr<ChildProcess> server_;
  std::string address_;
  std::vector<std::string> games_;
};

}  // namespace testing_support
