/*
 * Brings up a private PostgreSQL server for tests with shell commands and hands out databases on
 * it through libpq. The constructor works in a fixed order: find the programs, make the folder,
 * settle which user runs them, initdb, start. A step that fails leaves its reason in why_ and
 * running_ false, and both NewDatabase and the destructor test running_. The commands go through
 * Run, so runAs_ has to be set before the first of them.
 */
#include "tests/support/PostgresCluster.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace testing_support {
namespace {

// The newest installed server programs, or nothing.
std::filesystem::path FindServerPrograms() {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // With ec given, a missing directory makes the loop empty instead of throwing, so a machine
  // without PostgreSQL ends in the skip message.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    const auto bin = entry.path() / "bin";
    if (std::filesystem::exists(bin / "initdb", ec) && std::filesystem::exists(bin / "pg_ctl", ec)) found.push_back(bin);
  }
  if (found.empty()) return {};
  // Compares the version folders as numbers: 9 comes before 16, where text order would put "9"
  // last and pick it as the newest.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  return found.back();
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  int port = 0;
  // The port in the address is still 0, which lets the system choose a free one; getsockname then
  // tells which. If either call fails the result is 0.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace

PostgresCluster::PostgresCluster() {
  bin_ = FindServerPrograms();
  if (bin_.empty()) {
    why_ = "PostgreSQL server programs (initdb, pg_ctl) not found under /usr/lib/postgresql: skipped";
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "carpark-pg-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern is the real path only after
  // this call.
  if (::mkdtemp(pattern.data()) == nullptr) {
    why_ = "cannot make a temporary folder for PostgreSQL: skipped";
    return;
  }
  folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* owner = getpwnam("postgres");
    // The folder was made by root, so it must change owner before initdb, run as postgres, can
    // create its data folder inside.
    if (!owner || chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
      why_ = "running as root without a \"postgres\" user to run PostgreSQL as: skipped";
      return;
    }
    runAs_ = "runuser -u postgres -- ";
  }
  const std::string data = (folder_ / "data").string();
  if (!Run(bin_.string() + "/initdb -D " + data + " -U carpark -A trust -E UTF8 --no-locale --no-sync > " +
           (folder_ / "initdb.log").string() + " 2>&1")) {
    why_ = "initdb failed (see " + (folder_ / "initdb.log").string() + "): skipped";
    return;
  }
  // A port found free may be taken a moment later: a few tries.
  for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
    port_ = FreePort();
    // With -w, pg_ctl returns once the server is ready or 30 seconds have passed, so running_
    // means that connections can be made.
    running_ = Run(bin_.string() + "/pg_ctl -D " + data + " -l " + (folder_ / "server.log").string() +
                   " -w -t 30 -o \"-p " + std::to_string(port_) + " -k " + folder_.string() +
                   " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=200\" start"
                   " > /dev/null 2>&1");
  }
  if (!running_) why_ = "PostgreSQL did not start (see " + (folder_ / "server.log").string() + "): skipped";
}

PostgresCluster::~PostgresCluster() {
  // An immediate stop skips the orderly shutdown, as the data is deleted next; -w keeps the
  // deletion from starting under a live server.
  if (running_) Run(bin_.string() + "/pg_ctl -D " + (folder_ / "data").string() + " -m immediate -w stop > /dev/null 2>&1");
  std::error_code ec;
  // After a failed start the folder stays, so the log named in why_ can still be read.
  if (!folder_.empty() && running_) std::filesystem::remove_all(folder_, ec);
}

PostgresCluster& PostgresCluster::Shared() {
  static PostgresCluster cluster;
  return cluster;
}

bool PostgresCluster::Run(const std::string& command) const { return std::system((runAs_ + command).c_str()) == 0; }

std::string PostgresCluster::Url(const std::string& database) const {
  return "postgresql://carpark@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PostgresCluster::NewDatabase() {
  if (!running_) return {};
  // The counter moves on even when the creation fails, so a name is not tried twice: test1, test2
  // and so on.
  const std::string name = "test" + std::to_string(++databases_);
  PGconn* connection = PQconnectdb(Url("postgres").c_str());
  bool made = false;
  if (PQstatus(connection) == CONNECTION_OK) {
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    made = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  // libpq needs PQfinish for a failed connection too, or its object leaks.
  PQfinish(connection);
  return made ? Url(name) : std::string();
}

}  // namespace testing_support
