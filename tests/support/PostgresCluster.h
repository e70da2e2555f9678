#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A throwaway PostgreSQL cluster: initdb and pg_ctl (from /usr/lib/postgresql/<version>/bin) in
// a fresh temporary folder, serving on a free loopback port, stopped and removed when the
// object goes. Run as the "postgres" user when the test runs as root, since PostgreSQL refuses
// root. Running() is false, with Why() saying so in one line, when it could not start.
class PostgresCluster {
 public:
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // One cluster for the whole test program, started on first use.
  static PostgresCluster& Shared();

  bool Running() const { return running_; }
  const std::string& Why() const { return why_; }
  // The address of a new empty database of this cluster; empty when it cannot be made.
  std::string NewDatabase();

 private:
  bool Run(const std::string& command) const;
  std::string Url(const std::string& database) const;

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  std::string runAs_;  // the command prefix that runs a program as the cluster's owner
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
  std::string why_;
};

}  // namespace testing_support
