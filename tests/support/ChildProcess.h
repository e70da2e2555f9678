#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A program started by a test. Its standard output goes to a file, or to a pipe that ReadLine
// reads when no file is given; its standard error to a file, or to the test's. It dies with the
// test, even with a test killed for its time, and is killed and waited for when the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stdoutFile = {},
               const std::filesystem::path& stderrFile = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The next line of the piped standard output, without its newline; nothing when none came
  // within the limit or the output ended.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
  // The exit status once it ended within the limit (128 + the signal for a killed program).
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // SIGTERM, then SIGKILL when it has not ended within the limit; the exit status, -1 when
  // it had to be killed or never ran.
  int Stop(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::optional<int> status_;
};

}  // namespace testing_support
