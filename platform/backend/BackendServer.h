#pragma once
#include <chrono>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/BackendCore.h"

namespace backend {

// How the server meets its clients. A connection costs a thread only while it is open, and
// every wait on a client is bounded: a whole request must arrive within `requestDeadline`, its
// reply leave within `replyDeadline`, and a kept-alive connection is closed after `idleLimit`
// without a new request, and any connection after `connectionLifetime`. Past
// `maxConnectionsPerAddress` from one address a new connection is answered 503 and closed at
// once; past `maxConnections` in all too, unless it comes from an address that holds none, for
// which the oldest connection waiting on its client (for a request, or for the rest of one) is
// closed to make room.
struct BackendServerOptions {
  std::string bind = "127.0.0.1";
  int port = 0;  // 0: any free port
  // Both set: HTTPS with this PEM certificate (chain) and key.
  std::string tlsCertFile;
  std::string tlsKeyFile;
  std::chrono::milliseconds requestDeadline{10000};
  std::chrono::milliseconds replyDeadline{30000};
  std::chrono::milliseconds idleLimit{5000};
  std::chrono::milliseconds connectionLifetime{5 * 60 * 1000};
  // A reply its client takes nothing of for this long is given up.
  std::chrono::milliseconds replyStall{5000};
  std::size_t maxConnections = 1024;
  std::size_t maxConnectionsPerAddress = 32;
  std::size_t maxRequestsPerConnection = 1000;
  // Reads the core works on at once (each may build a reply of megabytes); the others wait
  // their turn, so the replies in memory stay few. Logins, which spend their time hashing the
  // secret, have turns of their own, so a flood of them leaves the other calls theirs. Updates
  // and names, small and mostly waiting for the disk, take no turn.
  std::size_t concurrentReads = 8;
  std::size_t concurrentLogins = std::max(2u, std::thread::hardware_concurrency() / 2);
  // Reply bytes built and not yet sent, in all and for one address. Small replies (64 KiB at
  // most) have a sixteenth of it to themselves, so they never wait behind large ones, and a
  // quarter of the rest is kept for addresses that hold none. A read reserves room before it
  // is made, as much as its address's last reply came to (a small one the first time), and
  // waits up to `replyRoomWait` for it, then is answered 503; a reply that comes to more waits
  // as long for the rest, a few at a time. When all is taken, an address that has none waiting
  // is made room for: the replies whose clients have taken nothing for `stalledReply` go, the
  // longest stalled first.
  std::size_t maxReplyBytes = 64u << 20;
  std::size_t maxReplyBytesPerAddress = 16u << 20;
  std::chrono::milliseconds replyRoomWait{5000};
  std::chrono::milliseconds stalledReply{1000};
  // A line per request (path, status, peer), refusals and deadline closes to stderr, escaped,
  // at most `logLinesPerSecond` a second.
  bool log = true;
  int logLinesPerSecond = 50;
};

// carpark-backend's HTTP side: POST /Client/<operation> with a JSON body, the session ticket in
// X-Authorization, answered by the core.
class BackendServer {
 public:
  // Binds the port; empty with `error` set when it cannot (or the certificate does not load).
  static std::unique_ptr<BackendServer> Create(BackendCore& core, const BackendServerOptions& options,
                                               std::string& error);
  // Whether the port could be listened on now (any port, for 0), with why not in `error`: a
  // program asks before it makes anything it would leave behind.
  static bool CanListen(const std::string& bind, int port, std::string& error);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  int Port() const;
  // Serves until Stop; false when serving failed.
  bool Run();
  // True once Run is taking connections.
  bool Running() const;
  // From any thread, once Running: stops taking connections and ends the open ones.
  void Stop();

  class Impl;

 private:
  explicit BackendServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
