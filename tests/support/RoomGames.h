#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomTicket.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/ChildProcess.h"

namespace testing_support {

// The room server program and scripted games beside it in one folder, in real time: the server
// keeps the wall clock, which a game on --fast would outrun. Each game has a data folder of its
// own, and its script, output and errors beside it as <name>.txt, <name>.out and <name>.err.
// As players meet online: a backend program gives each game its room ticket, the room server
// checks them with the backend's key and seals the traffic with its own, which the games pin.
class RoomGames {
 public:
  RoomGames(std::filesystem::path dir, std::string gameProgram, std::string roomsProgram)
      : dir_(std::move(dir)), game_(std::move(gameProgram)), rooms_(std::move(roomsProgram)) {}

  // Starts the backend and the room server on free ports; false when either did not start.
  bool StartServer() {
    std::string error;
    ticketKey_ = rooms::LoadOrCreateKeyFile(dir_ / "backend.room-key", error);
    const auto serverKey = rooms::LoadOrCreateKeyFile(dir_ / "rooms.key", error);
    if (!ticketKey_ || !serverKey) return false;
    serverKey_ = rooms::KeyText(serverKey->publicKey);
    backend_ = std::make_unique<BackendProcess>((dir_ / "backend.sqlite").string(),
                                                std::vector<std::string>{"--room-key", (dir_ / "backend.room-key").string()},
                                                dir_ / "backend.err");
    if (!backend_->Running()) return false;
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{rooms_, "--port", "0", "--ticket-key", rooms::KeyText(ticketKey_->publicKey), "--key-file",
                                 (dir_ / "rooms.key").string()},
        std::filesystem::path{}, dir_ / "rooms.err");
    if (!server_->Started()) return false;
    const auto line = server_->ReadLine(kProgramWait);
    if (!line || line->rfind(':') == std::string::npos) return false;
    address_ = *line;
    return true;
  }
  // The server's key as games pin it, and a ticket the backend's key signed, for a client a
  // test drives itself.
  const std::string& ServerKey() const { return serverKey_; }
  std::string PinnedAddress() const { return address_ + "#" + serverKey_; }
  std::string Ticket(const std::string& id, const std::string& name) const {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return rooms::IssueRoomTicket(*ticketKey_, {id, name, now + 600});
  }
  ChildProcess& Server() { return *server_; }
  // "host:port" as the server printed it, and its port.
  const std::string& ServerAddress() const { return address_; }
  std::string ServerPort() const { return address_.substr(address_.rfind(':') + 1); }

  // A game's data folder, with settings that name the room server at that port (the server's
  // own when empty) and the player, plus any `more` (JSON members, e.g. `"VoiceInput": "tone"`),
  // and its script.
  void AddGame(const std::string& name, const std::string& player, const std::string& script, const std::string& port = {},
               const std::string& more = {}) {
    std::filesystem::create_directories(dir_ / name);
    std::ofstream(dir_ / name / "settings.json") << R"({"BackendHost": ")" << backend_->Host() << R"(", "RoomServers": "eu=127.0.0.1:)"
                                                 << (port.empty() ? ServerPort() : port) << "#" << serverKey_
                                                 << R"(", "PlayerName": ")" << player << "\""
                                                 << (more.empty() ? "" : ", " + more) << "}";
    std::ofstream(dir_ / (name + ".txt")) << script;
    games_.push_back(name);
  }
  // Plays a game's script, in real time unless `fast`.
  std::unique_ptr<ChildProcess> Start(const std::string& name, bool fast = false) const { return Play(name, name, fast); }
  // A run of a game of its own, before the servers or without them: `script` as <run>.txt on
  // the data folder `folder`, with those settings (JSON), its output as <run>.out and .err.
  std::unique_ptr<ChildProcess> StartAlone(const std::string& run, const std::string& folder, const std::string& settings,
                                           const std::string& script, bool fast = false) {
    std::filesystem::create_directories(dir_ / folder);
    std::ofstream(dir_ / folder / "settings.json") << settings;
    std::ofstream(dir_ / (run + ".txt")) << script;
    if (std::find(games_.begin(), games_.end(), run) == games_.end()) games_.push_back(run);
    return Play(run, folder, fast);
  }
  // Waits until every one of these games has ended or the limit has passed, doing `meanwhile`
  // (a relay's or a client's turn) all the while; their exit statuses, nothing for one that
  // did not end. A script that hangs ends itself at its `until` well before the limit.
  static std::vector<std::optional<int>> WaitForAll(const std::vector<ChildProcess*>& games, std::chrono::milliseconds limit,
                                                    const std::function<void()>& meanwhile = {}) {
    std::vector<std::optional<int>> statuses(games.size());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto ended = [&] { return std::all_of(statuses.begin(), statuses.end(), [](const auto& s) { return s.has_value(); }); };
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
      if (meanwhile) meanwhile();
      for (std::size_t i = 0; i < games.size(); ++i) {
        if (!statuses[i]) statuses[i] = games[i]->Wait(std::chrono::milliseconds(meanwhile ? 1 : 20));
      }
    }
    return statuses;
  }
  // The first whole line of a file in the folder (a log, a game's output) that holds `text`,
  // once the program has written it to its end.
  std::optional<std::string> WaitForLine(const std::string& file, const std::string& text,
                                         std::chrono::milliseconds limit = kProgramWait) const {
    return testing_support::WaitForLine(dir_ / file, text, limit);
  }

  std::string Read(const std::string& file) const { return ReadFile(dir_ / file); }
  // The end of the server's log and of each game's output, for a failure message.
  std::string Tail() const {
    std::vector<std::string> files{"backend.err", "rooms.err"};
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
  std::unique_ptr<ChildProcess> Play(const std::string& run, const std::string& folder, bool fast) const {
    std::vector<std::string> argv{game_, "--script", (dir_ / (run + ".txt")).string(), "--data-dir", (dir_ / folder).string()};
    if (fast) argv.push_back("--fast");
    return std::make_unique<ChildProcess>(argv, dir_ / (run + ".out"), dir_ / (run + ".err"));
  }

  std::filesystem::path dir_;
  std::string game_;
  std::string rooms_;
  std::unique_ptr<BackendProcess> backend_;
  std::unique_ptr<ChildProcess> server_;
  std::string address_;
  std::optional<rooms::SigningKey> ticketKey_;
  std::string serverKey_;
  std::vector<std::string> games_;
};

}  // namespace testing_support
