#include "tests/support/BackendProcess.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>

namespace testing_support {

using namespace std::chrono_literals;

namespace {

std::vector<std::string> Arguments(const std::string& data, const std::vector<std::string>& more) {
  std::vector<std::string> argv = {CARPARK_BACKEND_PROGRAM, "--port", "0", "--data", data};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

}  // namespace

BackendProcess::BackendProcess(const std::string& data, const std::vector<std::string>& more,
                               const std::filesystem::path& logFile)
    : process_(Arguments(data, more), {}, logFile) {
  // The first line is the port; a program that does not say it within the limit is stopped.
  if (const auto line = process_.ReadLine(kProgramWait)) port_ = std::atoi(line->c_str());
  if (port_ <= 0) Stop();
}

BackendProcess::~BackendProcess() { Stop(); }

int BackendProcess::Stop() {
  port_ = 0;
  return process_.Stop(30s);
}

void BackendProcess::Kill() {
  port_ = 0;
  if (process_.Pid() > 0) ::kill(process_.Pid(), SIGKILL);
  process_.Wait(kProgramWait);
}

}  // namespace testing_support
