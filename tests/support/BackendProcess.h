#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testing_support {

// A carpark-backend program of this build on a free loopback port, stopped (SIGTERM) and
// waited for when the object goes. Its log goes to the test's stderr.
class BackendProcess {
 public:
  // `data` is its --data: a SQLite file or a PostgreSQL address; `more` further arguments; its
  // log goes to `logFile` when given.
  explicit BackendProcess(const std::string& data, const std::vector<std::string>& more = {},
                          const std::filesystem::path& logFile = {});
  ~BackendProcess();
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  bool Running() const { return port_ > 0; }
  int Port() const { return port_; }
  pid_t Pid() const { return process_.Pid(); }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Sends SIGTERM and waits for its end (half a minute at most); the exit status, or -1.
  int Stop();
  // Kills it with SIGKILL, as a crash or a pulled plug ends it, and waits for its end.
  void Kill();

 private:
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace testing_support
