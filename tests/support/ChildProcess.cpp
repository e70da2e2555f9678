/*
 * Starts a program with fork and exec, feeds its output to a test and makes sure it ends, next to
 * helpers that poll for a condition or for a line in a file. The constructor leaves the process id
 * and the read end of a pipe; Fill moves bytes from that pipe into pending_, from which ReadLine
 * and ReadSome take them. Wait and Stop collect the exit status once and keep it in status_, which
 * also tells the destructor whether a child is left to kill.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace testing_support {
namespace {

// An exit code passes through as it is, so exit(3) gives 3, while a program killed by SIGKILL (9)
// gives 128 + 9 = 137.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stdoutFile,
                           const std::filesystem::path& stderrFile,
                           const std::optional<std::vector<std::string>>& environment) {
  // Each early return here leaves pid_ at -1, so Started() is false and the destructor has nothing
  // to kill.
  if (argv.empty()) return;
  // Everything the child needs is made before the fork: after it, only plain system calls.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  // The pointers lead into the strings of args, so that vector must not change or go before the
  // exec; the same holds for variables and envp.
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  std::vector<std::string> variables = environment.value_or(std::vector<std::string>{});
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string outPath = stdoutFile.string();
  const std::string errPath = stderrFile.string();
  int pipeEnds[2] = {-1, -1};
  // Close-on-exec, so that later children do not hold this one's output open.
  if (stdoutFile.empty() && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A test that dies takes its programs with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the test died between the fork and prctl, no death signal would come any more; a changed
    // parent id shows that case.
    if (::getppid() != parent) ::_exit(127);
    const int out = stdoutFile.empty() ? pipeEnds[1] : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Failures after the fork can only be told through the exit status: Started() is true all the
    // same, and Wait gives 127, as for a program that could not be executed.
    if (out < 0) ::_exit(127);
    ::dup2(out, STDOUT_FILENO);
    if (out != STDOUT_FILENO) ::close(out);
    if (!errPath.empty()) {
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0) ::_exit(127);
      ::dup2(err, STDERR_FILENO);
      if (err != STDERR_FILENO) ::close(err);
    }
    if (environment) {
      ::execve(pointers[0], pointers.data(), envp.data());
    } else {
      ::execv(pointers[0], pointers.data());
    }
    ::_exit(127);
  }
  // While the parent held a write end, read would never report the end of the child's output.
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  if (pid < 0) {
    if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);
    return;
  }
  pid_ = pid;
  out_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
  // A child whose status is known has been waited for, and the system may have given its id to
  // another process, so it must not be signalled.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
  }
  if (out_ >= 0) ::close(out_);
}

bool ChildProcess::Fill(std::chrono::steady_clock::time_point deadline) {
  while (out_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    // Waits in slices of at most 100 ms and then looks at the deadline again: with 250 ms left,
    // about 100, 100 and 50. The cap also keeps the value within int.
    if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    // Zero is the end of the output and a negative count an error; both end the reading.
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return false;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    // Looks in pending_ before reading, since one read can bring several lines: "a\nb" gives "a"
    // and keeps "b" until its newline comes. ReadSome can still fetch such an unfinished rest.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
  } while (Fill(deadline));
  return std::nullopt;
}

std::optional<std::string> ChildProcess::ReadSome(std::chrono::milliseconds limit) {
  if (pending_.empty() && !Fill(std::chrono::steady_clock::now() + limit)) return std::nullopt;
  return std::exchange(pending_, {});
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  // waitpid hands out a child's status only once, so later calls answer from status_.
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      status_ = StatusOf(raw);
      return status_;
    }
    // The deadline is checked after waitpid, so even a limit of zero looks once.
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // A child's end wakes nothing here, so the wait looks again shortly.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int ChildProcess::Stop(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return -1;
  if (status_) return *status_;
  ::kill(pid_, SIGTERM);
  if (const auto status = Wait(limit)) return *status;
  ::kill(pid_, SIGKILL);
  int raw = 0;
  ::waitpid(pid_, &raw, 0);
  // Marks the child as collected, so that the destructor and later calls leave its id alone.
  status_ = -1;
  return -1;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // What is waited for is written by another program, which wakes nothing here.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> WaitForLine(const std::filesystem::path& file, const std::string& text,
                                       std::chrono::milliseconds limit) {
  // Set just when the condition returns true, so WaitFor's own result is not needed.
  std::optional<std::string> found;
  WaitFor(
      [&] {
        const std::string all = ReadFile(file);
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
          const std::size_t end = all.find('\n', at);
          // The rest of the line is not written yet.
          if (end == std::string::npos) return false;
          const std::size_t begin = all.rfind('\n', at);
          // In "a\nready 7\n" the text "ready" is at 2, the newline before it at 1 and the one
          // after at 9, so the line is the 7 characters from 2.
          const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
          found = all.substr(from, end - from);
          return true;
        }
        return false;
      },
      limit);
  return found;
}

}  // namespace testing_support
