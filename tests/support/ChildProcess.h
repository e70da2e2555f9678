#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// How long a test waits for a program's line or state: far above what an idle machine needs,
// so that one at full load, under the sanitizers, still meets it. A program that never says
// it fails the test at this deadline, not later.
inline constexpr std::chrono::milliseconds kProgramWait = std::chrono::seconds(60);

// A program started by a test. Its standard output goes to a file, or to a pipe that ReadLine
// reads when no file is given; its standard error to a file, or to the test's. It dies with the
// test, even with a test killed for its time, and is killed and waited for when the object goes.
class ChildProcess {
 public:
  // With `environment` (NAME=value entries) the program gets that one instead of the test's.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stdoutFile = {},
               const std::filesystem::path& stderrFile = {},
               const std::optional<std::vector<std::string>>& environment = std::nullopt);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The next line of the piped standard output, without its newline; nothing when none came
  // within the limit or the output ended.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
  // Whatever the piped standard output holds next, as it came, whole lines or not; nothing
  // when none came within the limit or the output ended.
  std::optional<std::string> ReadSome(std::chrono::milliseconds limit);
  // The exit status once it ended within the limit (128 + the signal for a killed program).
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // SIGTERM, then SIGKILL when it has not ended within the limit; the exit status, -1 when
  // it had to be killed or never ran.
  int Stop(std::chrono::milliseconds limit);

 private:
  // Reads what came within the limit into pending_; false when nothing did or the output ended.
  bool Fill(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::optional<int> status_;
};

// Polls until the condition holds or the limit passes; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kProgramWait);
// A file's whole text as it stands; empty when it is not there.
std::string ReadFile(const std::filesystem::path& file);
// The first complete line (ended by its newline) of a file a program writes that holds
// `text`, without its newline, once it is there; nothing when none is within the limit. A line
// the program is still writing is never taken.
std::optional<std::string> WaitForLine(const std::filesystem::path& file, const std::string& text,
                                       std::chrono::milliseconds limit = kProgramWait);

}  // namespace testing_support
