#include "platform/backend/BackendServer.h"

#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/backend/RequestFraming.h"
#include "platform/backend/TimeReply.h"
#include "platform/engine/LogLine.h"

namespace backend {
namespace {

using Clock = std::chrono::steady_clock;

// What a request may read in all: its head and the largest body taken.
constexpr std::size_t kMaxRequestBytes = BackendCore::kMaxBodyBytes + 64 * 1024;
constexpr std::size_t kReadBufferBytes = 16 * 1024;
// Replies are gathered and sent in one write where they fit, never a head and a body apart.
constexpr std::size_t kWriteBufferBytes = 64 * 1024;
// The largest reply the game takes.
constexpr std::size_t kLargestReplyBytes = 4u << 20;
// Replies up to this size are small: they have a share of the reply room of their own, so
// they never wait behind large ones. A read holds room while its reply is made: the first of
// a session this much, a later one a little more than the last reply of its session if that
// was small, else the largest. Reads expected small take turns of their own at the core.
constexpr std::size_t kSmallReplyBytes = 64 * 1024;
constexpr std::size_t kReplyGrowthBytes = 1024;
// A session whose first read is being made.
constexpr std::size_t kUnknownReply = static_cast<std::size_t>(-1);
// Large replies made and waiting for room at once; past them a large reply that does not fit
// is refused at once, so that what is made and not counted stays bounded.
constexpr std::size_t kWaitingLargeReplies = 8;
// Sessions whose last reply size is remembered; the table starts over past it.
constexpr std::size_t kRememberedSessions = 16384;
// What the kernel may hold of one connection's replies (it doubles the figure).
constexpr std::size_t kSendBufferBytes = 256 * 1024;

std::string ErrorBody(int status, const char* error, const char* message) {
  return "{\"code\":" + std::to_string(status) + ",\"error\":\"" + error + "\",\"errorMessage\":\"" + message + "\"}";
}

const std::string& BusyReply() {
  static const std::string reply = [] {
    const std::string body = ErrorBody(503, "ServiceUnavailable", "too many connections");
    return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  }();
  return reply;
}

std::string AddressOf(int fd, bool peer, int* port = nullptr) {
  sockaddr_storage address{};
  socklen_t size = sizeof(address);
  const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  if (rc != 0) return {};
  char host[NI_MAXHOST] = {};
  char service[NI_MAXSERV] = {};
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), size, host, sizeof(host), service, sizeof(service),
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return {};
  }
  if (port) *port = std::atoi(service);
  std::string text = host;
  // An IPv4 peer on a dual-stack socket counts as that IPv4 address.
  if (text.rfind("::ffff:", 0) == 0 && text.find('.') != std::string::npos) text.erase(0, 7);
  return text;
}

// Why a TCP port cannot be listened on, found by trying it once more; empty when it can.
std::string BindError(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return "not an address of this machine";
  int error = 0;
  const int fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
  if (fd < 0) {
    error = errno;
  } else {
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, 1) != 0) error = errno;
    ::close(fd);
  }
  freeaddrinfo(found);
  if (error == EADDRINUSE) return "another process already listens on that port";
  return error == 0 ? std::string() : std::strerror(error);
}

std::string ListenError(const std::string& host, int port, std::string why) {
  if (why.empty()) why = "cannot take the port";
  return "cannot listen on " + host + ":" + std::to_string(port) + ": " + why + " (choose another with --port)";
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

// Waits until the socket is ready for `events`, the deadline passes or the server stops.
bool WaitFor(int fd, short events, int stopFd, Clock::time_point deadline) {
  for (;;) {
    const int wait = MillisecondsUntil(deadline);
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    const int rc = poll(fds, 2, wait);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return false;
    if (fds[1].revents != 0) return false;
    return true;
  }
}

// What the request being served on this thread asked of its connection.
struct RequestOnThread {
  std::uint64_t connection = 0;
  int fd = -1;
  // The client's address, for the log of a request that did not parse far enough to carry it.
  const std::string* address = nullptr;
  bool closeAfter = false;
  // It read past what a request may be; it is answered, and the connection closed.
  bool tooLarge = false;
  // A head or chunks that a proxy might read otherwise (RequestFraming). Refused, and the
  // connection closed.
  bool badHead = false;
  bool badChunks = false;
};

thread_local RequestOnThread* tRequest = nullptr;

// A client's connection as the HTTP library reads and writes it: every wait bounded by the
// current request's deadlines and cut short when the server stops; plain TCP or TLS.
class ClientStream final : public httplib::Stream {
 public:
  ClientStream(int fd, SSL* ssl, int stopFd, std::chrono::milliseconds stall)
      : fd_(fd), ssl_(ssl), stopFd_(stopFd), stall_(stall) {}

  void StartRequest(Clock::time_point readDeadline, Clock::time_point writeDeadline) {
    readDeadline_ = readDeadline;
    writeDeadline_ = writeDeadline;
    readThisRequest_ = 0;
    framing_.Start();
  }
  // A read or write failed or ran out of time: the connection ends after this reply.
  bool Broken() const { return failed_; }
  // Why it broke, when a deadline ended it; empty otherwise.
  const char* Why() const { return why_; }
  bool HasBuffered() const { return begin_ < end_ || (ssl_ && SSL_pending(ssl_) > 0); }

  // Waits for the first byte of a next request.
  bool WaitForRequest(Clock::time_point until) {
    if (HasBuffered()) return true;
    return WaitFor(fd_, POLLIN, stopFd_, until);
  }

  bool Handshake(Clock::time_point deadline) {
    for (;;) {
      const int rc = SSL_accept(ssl_);
      if (rc == 1) return true;
      if (!WaitForTls(SSL_get_error(ssl_, rc), deadline)) {
        if (Clock::now() >= deadline) why_ = "handshake not finished in time";
        return false;
      }
    }
  }

  bool Flush() {
    std::size_t sent = 0;
    while (sent < out_.size()) {
      const ssize_t n = WriteSome(out_.data() + sent, out_.size() - sent);
      if (n <= 0) {
        out_.clear();
        failed_ = true;
        return false;
      }
      sent += static_cast<std::size_t>(n);
    }
    out_.clear();
    return true;
  }

  bool is_readable() const override { return HasBuffered() || Clock::now() < readDeadline_; }
  bool is_writable() const override { return !failed_ && Clock::now() < writeDeadline_; }

  ssize_t read(char* ptr, size_t size) override {
    if (size == 0) return 0;
    if (!out_.empty() && !Flush()) return -1;  // an interim reply ("100 Continue") goes first
    if (begin_ == end_) {
      const ssize_t n = ReadSome(buffer_, sizeof(buffer_));
      if (n < 0) failed_ = true;
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t take = std::min(size, end_ - begin_);
    if (readThisRequest_ + take > kMaxRequestBytes) {
      // Answered 413 when the library asks for its error reply; nothing more is read.
      if (tRequest) {
        tRequest->tooLarge = true;
      } else {
        failed_ = true;
      }
      return -1;
    }
    if (!framing_.Feed(buffer_ + begin_, take)) {
      // Answered 400 when the library asks for its error reply; nothing more is read.
      if (tRequest) {
        tRequest->badChunks = true;
      } else {
        failed_ = true;
      }
      return -1;
    }
    if (framing_.BadHead() && tRequest) tRequest->badHead = true;
    std::copy(buffer_ + begin_, buffer_ + begin_ + take, ptr);
    begin_ += take;
    readThisRequest_ += take;
    return static_cast<ssize_t>(take);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (failed_) return -1;
    out_.append(ptr, size);
    if (out_.size() >= kWriteBufferBytes && !Flush()) return -1;
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = AddressOf(fd_, true, &port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { ip = AddressOf(fd_, false, &port); }
  socket_t socket() const override { return fd_; }

 private:
  bool WaitForTls(int error, Clock::time_point deadline) {
    if (error == SSL_ERROR_WANT_READ) return WaitFor(fd_, POLLIN, stopFd_, deadline);
    if (error == SSL_ERROR_WANT_WRITE) return WaitFor(fd_, POLLOUT, stopFd_, deadline);
    return false;
  }

  ssize_t ReadSome(char* into, std::size_t size) {
    for (;;) {
      if (ssl_) {
        const int n = SSL_read(ssl_, into, static_cast<int>(size));
        if (n > 0) return n;
        const int error = SSL_get_error(ssl_, n);
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (!WaitForTls(error, readDeadline_)) return ReadLate();
        continue;
      }
      const ssize_t n = recv(fd_, into, size, 0);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      if (!WaitFor(fd_, POLLIN, stopFd_, readDeadline_)) return ReadLate();
    }
  }

  ssize_t WriteSome(const char* from, std::size_t size) {
    for (;;) {
      if (ssl_) {
        const int n = SSL_write(ssl_, from, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
        if (n > 0) return n;
        if (!WaitForTls(SSL_get_error(ssl_, n), WriteWaitEnd())) return WriteLate();
        continue;
      }
      const ssize_t n = send(fd_, from, size, MSG_NOSIGNAL);
      if (n > 0) return n;
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return -1;
      if (!WaitFor(fd_, POLLOUT, stopFd_, WriteWaitEnd())) return WriteLate();
    }
  }

  // A write waits for the reply's deadline, or for as long as a client may take nothing.
  Clock::time_point WriteWaitEnd() const { return std::min(writeDeadline_, Clock::now() + stall_); }
  bool Stopping() const {
    pollfd stop{stopFd_, POLLIN, 0};
    return poll(&stop, 1, 0) > 0;
  }
  ssize_t ReadLate() {
    if (Clock::now() >= readDeadline_) why_ = "request not sent in time";
    return -1;
  }
  ssize_t WriteLate() {
    if (Clock::now() >= writeDeadline_) {
      why_ = "reply not taken in time";
    } else if (!Stopping()) {
      why_ = "reply not taken for too long";
    }
    return -1;
  }

  int fd_;
  SSL* ssl_;
  int stopFd_;
  std::chrono::milliseconds stall_;
  const char* why_ = "";
  Clock::time_point readDeadline_ = Clock::now();
  Clock::time_point writeDeadline_ = Clock::now();
  std::size_t readThisRequest_ = 0;
  RequestFraming framing_;
  char buffer_[kReadBufferBytes];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string out_;
  bool failed_ = false;
};

// Set while the accepting thread turns a connection away itself, all threads being taken.
thread_local bool tTurningAway = false;

// One thread per open connection, up to a limit; past it the connection is turned away on the
// accepting thread at once. Shutting down waits for the open ones, which the stop signal ends.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t limit) : limit_(limit) {}

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      if (running_ < limit_) {
        ++running_;
      } else {
        tTurningAway = true;
        fn();
        tTurningAway = false;
        return;
      }
    }
    std::thread([this, fn = std::move(fn)]() mutable {
      fn();
      fn = nullptr;
      std::lock_guard lock(mutex_);
      --running_;
      ended_.notify_all();
    }).detach();
  }

  void shutdown() override {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::size_t running_ = 0;
};

}  // namespace

// What the request being served on this thread asked of its connection.

class BackendServer::Impl {
 public:
  Impl(BackendCore& core, const BackendServerOptions& options)
      : core_(core),
        options_(options),
        log_(options.log ? engine::LimitedLog::Sink([](std::string_view line) {
          std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        })
                         : engine::LimitedLog::Sink(),
             options.logLinesPerSecond) {
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  }
  ~Impl() {
    if (stopFd_ >= 0) close(stopFd_);
  }

  bool Setup(std::string& error);
  void Stop() {
    const std::uint64_t one = 1;
    if (stopFd_ >= 0) [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof(one));
    if (server_) server_->stop();
  }

  // Runs one connection to its end on its own thread.
  bool Serve(int fd, SSL_CTX* tls, const std::function<bool(httplib::Stream&, bool, bool&)>& process);
  void Log(const std::string& line) { log_.Write(line); }

  BackendCore& core_;
  BackendServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::function<void()> widenBacklog_;
  int port_ = 0;
  int stopFd_ = -1;

 private:
  // An open connection as the limits see it.
  struct Open {
    std::string address;
    int fd = -1;
    // In a call or writing its reply: not closed to make room.
    bool busy = false;
    bool evicted = false;
  };
  // Counts the connection in; 0 when it is one too many. Oldest first in `open_`.
  std::uint64_t Admit(const std::string& address, int fd);
  void Leave(std::uint64_t id);
  // Whether the connection of the request on this thread was closed to make room; with the lock held.
  bool ThisConnectionEvicted() const {
    if (!tRequest) return false;
    auto it = open_.find(tRequest->connection);
    return it != open_.end() && it->second.evicted;
  }
  void SetBusy(std::uint64_t id, bool busy) {
    std::lock_guard lock(mutex_);
    auto it = open_.find(id);
    if (it != open_.end()) it->second.busy = busy;
  }
  // Reserves room for a reply's bytes until they are sent; false when there is none.
  // A reply's bytes until they are sent, and when its client last took some.
  struct Waiting {
    std::string address;
    int fd = -1;
    std::size_t bytes = 0;
    Clock::time_point progressAt;
    bool evicted = false;
    // Made and going out; before that its room is only held, for a reply being made.
    bool sending = false;
    // Counted in the small replies' share.
    bool small = false;
  };
  // Reserves room for a reply's bytes until they are sent, waiting for it until `until`; 0
  // when there is none by then.
  std::uint64_t ChargeReply(const std::string& address, int fd, std::size_t bytes, Clock::time_point until);
  bool ReplyFits(const std::string& address, std::size_t bytes);
  // Counts the reply as the size it came to, now that it goes out, and remembers it for the
  // session's next read; false when a reply that grew past what it held finds no room for the
  // rest by `until`.
  bool ResizeReply(std::uint64_t id, std::size_t bytes, Clock::time_point until, const std::string* session);
  // Lets the stalled replies of that share go that a newcomer's reply needs; false when they
  // would not do.
  bool MakeReplyRoom(const std::string& address, std::size_t bytes);
  // What a read in that session holds room for while its reply is made. The first read of a
  // session finds its size out (`first` is set): until it has, the others count as large.
  std::size_t ExpectedReply(const std::string& session, bool* first = nullptr);
  void ForgetReply(const std::string& session);
  void ReplyProgressed(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = replies_.find(id);
    if (it != replies_.end()) it->second.progressAt = Clock::now();
  }
  void ReleaseReply(std::uint64_t id);
  bool Refused(const httplib::Request& request, httplib::Response& response);
  void Call(const httplib::Request& request, httplib::Response& response);

  engine::LimitedLog log_;
  std::mutex mutex_;
  std::map<std::string, std::size_t> perAddress_;
  std::map<std::uint64_t, Open> open_;
  std::uint64_t nextOpen_ = 1;
  std::size_t evicted_ = 0;
  std::map<std::string, std::size_t> replyBytes_;
  std::map<std::uint64_t, Waiting> replies_;
  std::uint64_t nextReply_ = 1;
  // Of large replies [0] and small ones [1]: the bytes held, and of them what belongs to
  // replies let go and not yet freed.
  std::size_t replyTotal_[2] = {0, 0};
  std::size_t evictedReplyBytes_[2] = {0, 0};
  std::size_t waitingLarge_ = 0;
  std::map<std::string, std::size_t> lastReply_;
  std::condition_variable replyRoom_;
  // Turns at the core, taken for the length of one call.
  class Turns {
   public:
    explicit Turns(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}
    void Take() {
      std::unique_lock lock(mutex_);
      ended_.wait(lock, [this] { return taken_ < limit_; });
      ++taken_;
    }
    void Give() {
      {
        std::lock_guard lock(mutex_);
        --taken_;
      }
      ended_.notify_one();
    }

   private:
    std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t taken_ = 0;
  };
  Turns reads_{options_.concurrentReads};
  Turns smallReads_{options_.concurrentReads};
  Turns logins_{options_.concurrentLogins};

  friend class BackendServer;
};

std::uint64_t BackendServer::Impl::Admit(const std::string& address, int fd) {
  std::lock_guard lock(mutex_);
  std::size_t& held = perAddress_[address];
  auto refuse = [&] {
    if (held == 0) perAddress_.erase(address);
    return std::uint64_t{0};
  };
  if (held >= options_.maxConnectionsPerAddress) return refuse();
  if (open_.size() - evicted_ >= std::max<std::size_t>(options_.maxConnections, 1)) {
    // Full: an address that holds nothing yet gets the place of the oldest connection that is
    // waiting on its own client, else of the oldest of the address that holds the most (busy
    // waiting for reply room, or sending to a client that reads nothing); any other is turned away.
    if (held > 0) return refuse();
    auto victim = std::find_if(open_.begin(), open_.end(), [](const auto& o) { return !o.second.busy && !o.second.evicted; });
    if (victim == open_.end()) {
      const auto most = std::max_element(perAddress_.begin(), perAddress_.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
      if (most == perAddress_.end() || most->second < 2) return refuse();
      victim = std::find_if(open_.begin(), open_.end(), [&](const auto& o) { return !o.second.evicted && o.second.address == most->first; });
      if (victim == open_.end()) return refuse();
    }
    victim->second.evicted = true;
    ++evicted_;
    // Its thread wakes to a closed socket, or from its wait for reply room, and ends; the
    // descriptor stays its own until then.
    ::shutdown(victim->second.fd, SHUT_RDWR);
    replyRoom_.notify_all();
    log_.Write("closed a " + std::string(victim->second.busy ? "busy" : "waiting") + " connection from " + victim->second.address +
               " to make room for " + address);
  }
  ++held;
  const std::uint64_t id = nextOpen_++;
  open_[id] = Open{address, fd};
  return id;
}

void BackendServer::Impl::Leave(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(id);
  if (it == open_.end()) return;
  if (it->second.evicted) --evicted_;
  auto count = perAddress_.find(it->second.address);
  if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
  open_.erase(it);
}

std::size_t BackendServer::Impl::ExpectedReply(const std::string& session, bool* first) {
  std::lock_guard lock(mutex_);
  auto it = lastReply_.find(session);
  if (it == lastReply_.end()) {
    if (!first) return kSmallReplyBytes;
    if (lastReply_.size() >= kRememberedSessions) lastReply_.clear();
    lastReply_.emplace(session, kUnknownReply);
    *first = true;
    return kSmallReplyBytes;
  }
  if (it->second > kSmallReplyBytes) return kLargestReplyBytes;
  return std::min(kSmallReplyBytes, it->second + kReplyGrowthBytes);
}

void BackendServer::Impl::ForgetReply(const std::string& session) {
  std::lock_guard lock(mutex_);
  auto it = lastReply_.find(session);
  if (it != lastReply_.end() && it->second == kUnknownReply) lastReply_.erase(it);
}

// The large replies' room is what the small ones' share leaves; of it, a part is kept for the
// addresses that hold none, so that a wave of slow readers cannot take all of it.
bool BackendServer::Impl::ReplyFits(const std::string& address, std::size_t bytes) {
  const auto held = replyBytes_.find(address);
  const std::size_t mine = held == replyBytes_.end() ? 0 : held->second;
  if (mine + bytes > options_.maxReplyBytesPerAddress) return false;
  const bool small = bytes <= kSmallReplyBytes;
  const std::size_t smallShare = options_.maxReplyBytes / 16;
  const std::size_t room = small ? smallShare : options_.maxReplyBytes - smallShare - (mine == 0 ? 0 : options_.maxReplyBytes / 4);
  const std::size_t taken = replyTotal_[small] - evictedReplyBytes_[small];
  return taken + bytes <= room || (mine == 0 && MakeReplyRoom(address, bytes));
}

std::uint64_t BackendServer::Impl::ChargeReply(const std::string& address, int fd, std::size_t bytes, Clock::time_point until) {
  std::unique_lock lock(mutex_);
  while (!ReplyFits(address, bytes)) {
    if (Clock::now() >= until || ThisConnectionEvicted()) return 0;
    replyRoom_.wait_until(lock, until);
  }
  const bool small = bytes <= kSmallReplyBytes;
  replyBytes_[address] += bytes;
  replyTotal_[small] += bytes;
  const std::uint64_t id = nextReply_++;
  replies_[id] = Waiting{address, fd, bytes, Clock::now(), false, false, small};
  return id;
}

bool BackendServer::Impl::ResizeReply(std::uint64_t id, std::size_t bytes, Clock::time_point until, const std::string* session) {
  {
    std::unique_lock lock(mutex_);
    auto it = replies_.find(id);
    if (it == replies_.end()) return false;
    const std::string address = it->second.address;
    if (session) {
      if (lastReply_.size() >= kRememberedSessions) lastReply_.clear();
      lastReply_[*session] = bytes;
    }
    auto drop = [&](Waiting& reply) {
      const bool small = reply.small;
      auto mine = replyBytes_.find(reply.address);
      if (mine != replyBytes_.end()) {
        mine->second -= std::min(mine->second, reply.bytes);
        if (mine->second == 0) replyBytes_.erase(mine);
      }
      replyTotal_[small] -= std::min(replyTotal_[small], reply.bytes);
      if (reply.evicted) evictedReplyBytes_[small] -= std::min(evictedReplyBytes_[small], reply.bytes);
      reply.bytes = 0;
    };
    if (bytes > it->second.bytes) {
      // It came to more than it held: its room is given back and the whole taken anew, waiting
      // a while for it with the reply made, as a few may.
      drop(it->second);
      replyRoom_.notify_all();
      if (waitingLarge_ >= kWaitingLargeReplies && !ReplyFits(address, bytes)) {
        replies_.erase(id);
        return false;
      }
      ++waitingLarge_;
      bool fits = true;
      while (!ReplyFits(address, bytes)) {
        if (Clock::now() >= until || it->second.evicted || ThisConnectionEvicted()) {
          fits = false;
          break;
        }
        replyRoom_.wait_until(lock, until);
      }
      --waitingLarge_;
      if (!fits) {
        replies_.erase(id);
        return false;
      }
    } else {
      drop(it->second);
    }
    Waiting& reply = it->second;
    reply.small = bytes <= kSmallReplyBytes;
    reply.evicted = false;
    replyBytes_[address] += bytes;
    replyTotal_[reply.small] += bytes;
    reply.bytes = bytes;
    reply.sending = true;
    reply.progressAt = Clock::now();
  }
  replyRoom_.notify_all();
  return true;
}

bool BackendServer::Impl::MakeReplyRoom(const std::string& address, std::size_t bytes) {
  const bool small = bytes <= kSmallReplyBytes;
  const std::size_t smallShare = options_.maxReplyBytes / 16;
  const std::size_t room = small ? smallShare : options_.maxReplyBytes - smallShare;
  const Clock::time_point now = Clock::now();
  std::vector<std::map<std::uint64_t, Waiting>::iterator> stalled;
  for (auto it = replies_.begin(); it != replies_.end(); ++it) {
    const Waiting& w = it->second;
    if (w.small == small && w.sending && !w.evicted && now - w.progressAt >= options_.stalledReply) stalled.push_back(it);
  }
  std::sort(stalled.begin(), stalled.end(), [](auto a, auto b) { return a->second.progressAt < b->second.progressAt; });
  const std::size_t taken = replyTotal_[small] - evictedReplyBytes_[small];
  std::size_t freeing = 0;
  std::size_t count = 0;
  while (taken - freeing + bytes > room && count < stalled.size()) freeing += stalled[count++]->second.bytes;
  if (taken - freeing + bytes > room) return false;
  for (std::size_t i = 0; i < count; ++i) {
    Waiting& victim = stalled[i]->second;
    victim.evicted = true;
    evictedReplyBytes_[small] += victim.bytes;
    // Its thread's write fails, and the reply is freed there; the descriptor is its own until then.
    ::shutdown(victim.fd, SHUT_RDWR);
    log_.Write("closed a stalled reply to " + victim.address + " to make room for " + address);
  }
  return true;
}

void BackendServer::Impl::ReleaseReply(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    auto it = replies_.find(id);
    if (it == replies_.end()) return;
    const Waiting& reply = it->second;
    if (reply.evicted) evictedReplyBytes_[reply.small] -= std::min(evictedReplyBytes_[reply.small], reply.bytes);
    replyTotal_[reply.small] -= std::min(replyTotal_[reply.small], reply.bytes);
    auto held = replyBytes_.find(reply.address);
    if (held != replyBytes_.end()) {
      held->second -= std::min(held->second, reply.bytes);
      if (held->second == 0) replyBytes_.erase(held);
    }
    replies_.erase(it);
  }
  replyRoom_.notify_all();
}

namespace {

// The library's server with our own handling of each connection in place of its own.
template <class Base>
class GuardedServer final : public Base {
 public:
  template <class... Args>
  explicit GuardedServer(BackendServer::Impl& owner, Args&&... args) : Base(std::forward<Args>(args)...), owner_(owner) {}

  // The library listens with a backlog of five: a burst of connections would wait for SYN
  // retries while the accepting thread starts their threads.
  void WidenBacklog() { ::listen(this->svr_sock_, SOMAXCONN); }

 private:
  bool process_and_close_socket(socket_t sock) override {
    SSL_CTX* tls = nullptr;
    if constexpr (std::is_same_v<Base, httplib::SSLServer>) tls = this->ssl_context();
    return owner_.Serve(sock, tls, [this](httplib::Stream& stream, bool closeAfter, bool& closed) {
      return this->process_request(stream, closeAfter, closed, [](httplib::Request&) {});
    });
  }

  BackendServer::Impl& owner_;
};

}  // namespace

bool BackendServer::Impl::Serve(int fd, SSL_CTX* tls,
                                const std::function<bool(httplib::Stream&, bool, bool&)>& process) {
  const std::string address = AddressOf(fd, true);
  const std::uint64_t id = tTurningAway ? 0 : Admit(address, fd);
  if (id == 0) {
    // A plain client learns why; a TLS one cannot read it before its handshake.
    if (!tls) [[maybe_unused]] const ssize_t n = send(fd, BusyReply().data(), BusyReply().size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_RDWR);
    close(fd);
    Log("refused a connection from " + address + ": too many connections");
    return true;
  }
  const int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  // The kernel would otherwise take megabytes of a reply for a client that reads none of it,
  // past every bound of ours: what waits beyond its buffer waits in the counted reply.
  const int buffer = static_cast<int>(kSendBufferBytes);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));

  SSL* ssl = nullptr;
  if (tls) {
    ssl = SSL_new(tls);
    if (ssl) SSL_set_fd(ssl, fd);
  }
  bool ok = !tls || ssl;
  {
    ClientStream stream(fd, ssl, stopFd_, options_.replyStall);
    const Clock::time_point opened = Clock::now();
    if (ok && ssl) {
      const Clock::time_point deadline = opened + options_.requestDeadline;
      stream.StartRequest(deadline, deadline);
      ok = stream.Handshake(deadline);
    }
    for (std::size_t served = 0; ok && served < options_.maxRequestsPerConnection; ++served) {
      // The first request may take the whole deadline to start; a later one the idle limit.
      const Clock::time_point now = Clock::now();
      if (!stream.WaitForRequest(now + (served == 0 ? options_.requestDeadline : options_.idleLimit))) break;
      const Clock::time_point readDeadline = Clock::now() + options_.requestDeadline;
      stream.StartRequest(readDeadline, readDeadline + options_.replyDeadline);
      // However busy it keeps, a connection is closed after its lifetime.
      const bool last = served + 1 == options_.maxRequestsPerConnection || Clock::now() - opened >= options_.connectionLifetime;
      RequestOnThread request{id, fd, &address};
      tRequest = &request;
      bool closed = false;
      ok = process(stream, last, closed) && stream.Flush() && !closed && !stream.Broken() && !request.closeAfter;
      tRequest = nullptr;
      SetBusy(id, false);
    }
    stream.Flush();
    if (*stream.Why()) Log("closed the connection of " + address + ": " + stream.Why());
  }
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  // Out of the table before the descriptor goes, so that nobody shuts a reused one.
  Leave(id);
  ::shutdown(fd, SHUT_RDWR);
  close(fd);
  return true;
}

// Requests whose length is not told one way only, and bodies past the limit, are answered
// without being read, and their connection closed: what follows cannot be told apart from them.
bool BackendServer::Impl::Refused(const httplib::Request& request, httplib::Response& response) {
  auto refuse = [&](int status, const char* error, const char* message) {
    response.status = status;
    response.set_header("Connection", "close");
    response.set_content(ErrorBody(status, error, message), "application/json");
    if (tRequest) tRequest->closeAfter = true;
    return true;
  };
  if (tRequest && tRequest->badHead) return refuse(400, "InvalidRequest", "malformed header line");
  // Which site a request is for is told once, as HTTP/1.1 requires.
  const std::size_t hosts = request.get_header_value_count("Host");
  if (hosts > 1 || (hosts == 0 && request.version == "HTTP/1.1")) return refuse(400, "InvalidRequest", "no Host header, or more than one");
  const std::size_t lengths = request.get_header_value_count("Content-Length");
  const std::size_t encodings = request.get_header_value_count("Transfer-Encoding");
  if (lengths > 0 && encodings > 0) return refuse(400, "InvalidRequest", "both a length and a transfer encoding");
  if (encodings > 1 || (encodings == 1 && strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") != 0)) {
    return refuse(400, "InvalidRequest", "unknown transfer encoding");
  }
  std::string length;
  for (std::size_t i = 0; i < lengths; ++i) {
    const std::string value = request.get_header_value("Content-Length", i);
    const bool digits = !value.empty() && value.size() <= 19 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || (i > 0 && value != length)) return refuse(400, "InvalidRequest", "conflicting lengths");
    length = value;
  }
  if (!length.empty() && std::stoull(length) > BackendCore::kMaxBodyBytes) {
    return refuse(413, "RequestTooLarge", "body too large");
  }
  return false;
}

void BackendServer::Impl::Call(const httplib::Request& request, httplib::Response& response) {
  const std::string operation = request.matches[1].str();
  Turns* turns = operation == "LoginWithCustomID" ? &logins_ : operation == "GetUserData" ? &reads_ : nullptr;
  // From here until its reply is sent, the connection is not closed to make room.
  if (tRequest) SetBusy(tRequest->connection, true);
  const int fd = tRequest ? tRequest->fd : -1;
  auto busy = [&](const char* why) {
    Log("refused a reply to " + request.remote_addr + ": " + why);
    response.status = 503;
    response.set_header("Connection", "close");
    response.set_content(ErrorBody(503, "ServiceUnavailable", why), "application/json");
    if (tRequest) tRequest->closeAfter = true;
  };
  // A read holds room for its reply before it is made: as much as its session's last one came
  // to; one expected small takes a turn among the small ones.
  std::uint64_t charge = 0;
  const std::string session = request.get_header_value("X-Authorization");
  const bool read = turns == &reads_;
  bool first = false;
  while (read) {
    const std::size_t expected = ExpectedReply(session, &first);
    turns = expected <= kSmallReplyBytes ? &smallReads_ : &reads_;
    charge = ChargeReply(request.remote_addr, fd, expected, Clock::now() + options_.replyRoomWait);
    if (charge == 0) {
      if (first) ForgetReply(session);
      return busy("too many replies waiting");
    }
    turns->Take();
    if (turns == &reads_ || first || ExpectedReply(session) <= kSmallReplyBytes) break;
    // Its session was found large while it waited: it waits among the large ones instead.
    turns->Give();
    ReleaseReply(charge);
  }
  CoreReply reply;
  {
    if (turns && !read) turns->Take();
    const std::unique_ptr<Turns, void (*)(Turns*)> give(turns, [](Turns* t) { t->Give(); });
    reply = core_.Handle(operation, session, request.body, request.remote_addr);
  }
  response.status = reply.status;
  // Refusals are small, and the error handler looks at their body.
  if (reply.status != 200) {
    if (charge != 0) ReleaseReply(charge);
    if (first) ForgetReply(session);
    response.set_content(std::move(reply.body), "application/json");
    return;
  }
  const std::size_t size = reply.body.size();
  if (charge == 0) charge = ChargeReply(request.remote_addr, fd, size, Clock::now());
  if (charge == 0 || !ResizeReply(charge, size, Clock::now() + options_.replyRoomWait, read ? &session : nullptr)) return busy("too many replies waiting");
  // The reply goes out in slices as its client takes them, and its bytes count until the last
  // one is sent or the connection ends.
  struct Held {
    Impl& owner;
    std::uint64_t charge;
    std::string body;
    ~Held() { owner.ReleaseReply(charge); }
  };
  const std::shared_ptr<Held> held(new Held{*this, charge, std::move(reply.body)});
  response.set_content_provider(size, "application/json", [held](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    const std::size_t slice = std::min<std::size_t>(length, kWriteBufferBytes);
    const bool written = sink.write(held->body.data() + offset, slice);
    held->owner.ReplyProgressed(held->charge);
    return written;
  });
}

bool BackendServer::Impl::Setup(std::string& error) {
  if (stopFd_ < 0) {
    error = "cannot make the stop signal";
    return false;
  }
  const bool tls = !options_.tlsCertFile.empty() || !options_.tlsKeyFile.empty();
  if (tls) {
    if (options_.tlsCertFile.empty() || options_.tlsKeyFile.empty()) {
      error = "--tls-cert and --tls-key go together";
      return false;
    }
    auto server = std::make_unique<GuardedServer<httplib::SSLServer>>(*this, options_.tlsCertFile.c_str(),
                                                                      options_.tlsKeyFile.c_str());
    if (!server->is_valid()) {
      error = "cannot load the TLS certificate " + options_.tlsCertFile + " and its key";
      return false;
    }
    widenBacklog_ = [raw = server.get()] { raw->WidenBacklog(); };
    server_ = std::move(server);
  } else {
    auto server = std::make_unique<GuardedServer<httplib::Server>>(*this);
    widenBacklog_ = [raw = server.get()] { raw->WidenBacklog(); };
    server_ = std::move(server);
  }
  httplib::Server& server = *server_;
  // Threads for a few more than the connections kept, so that a newcomer at a full server is
  // seen and can be made room for.
  const std::size_t limit = std::max<std::size_t>(options_.maxConnections, 1) + 64;
  server.new_task_queue = [limit] { return new ConnectionThreads(limit); };
  server.set_tcp_nodelay(true);
  // Quick restarts may rebind past old connections, but no second process may share the port.
  server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    return Refused(request, response) ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_payload_max_length(BackendCore::kMaxBodyBytes);
  server.Post(R"(/Client/([A-Za-z]{1,64}))",
              [this](const httplib::Request& request, httplib::Response& response) { Call(request, response); });
  // The date for a game that has no time service of its own; no account, nothing stored.
  server.Get(std::string(kTimePath), [](const httplib::Request&, httplib::Response& response) {
    response.set_content(TimeReply(std::chrono::system_clock::now()), "application/json");
  });
  if (options_.log) {
    // Paths, statuses and the peer only: bodies and tickets hold secrets and player data.
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      const std::string& from = request.remote_addr.empty() && tRequest ? *tRequest->address : request.remote_addr;
      Log(request.method + " " + request.path + " " + std::to_string(response.status) + " " + from);
    });
  }
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // After a request that did not parse (its line, its head or its chunks), where the next
    // begins cannot be told: nothing more is read.
    if (response.status == 400 && tRequest) {
      response.set_header("Connection", "close");
      tRequest->closeAfter = true;
    }
    // Chunks framed two ways, or a body that ran past the limit without telling its length
    // first (in chunks): the read stopped there.
    if (tRequest && (tRequest->badChunks || tRequest->tooLarge)) {
      const bool chunks = tRequest->badChunks;
      response.status = chunks ? 400 : 413;
      response.set_header("Connection", "close");
      response.set_content(chunks ? ErrorBody(400, "InvalidRequest", "malformed chunks") : ErrorBody(413, "RequestTooLarge", "body too large"),
                           "application/json");
      tRequest->closeAfter = true;
      return;
    }
    if (response.body.empty()) {
      response.set_content(
          "{\"code\":" + std::to_string(response.status) + ",\"error\":\"InvalidRequest\",\"errorMessage\":\"refused\"}",
          "application/json");
    }
  });
  if (options_.port == 0) {
    port_ = server.bind_to_any_port(options_.bind);
  } else if (server.bind_to_port(options_.bind, options_.port)) {
    port_ = options_.port;
  }
  if (port_ <= 0) {
    error = ListenError(options_.bind, options_.port, BindError(options_.bind, options_.port));
    return false;
  }
  widenBacklog_();
  return true;
}

std::unique_ptr<BackendServer> BackendServer::Create(BackendCore& core, const BackendServerOptions& options,
                                                     std::string& error) {
  auto impl = std::make_unique<Impl>(core, options);
  if (!impl->Setup(error)) return nullptr;
  return std::unique_ptr<BackendServer>(new BackendServer(std::move(impl)));
}

bool BackendServer::CanListen(const std::string& bind, int port, std::string& error) {
  if (port == 0) return true;
  const std::string why = BindError(bind, port);
  if (why.empty()) return true;
  error = ListenError(bind, port, why);
  return false;
}

BackendServer::BackendServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BackendServer::~BackendServer() { Stop(); }

int BackendServer::Port() const { return impl_->port_; }

bool BackendServer::Running() const { return impl_->server_->is_running(); }

bool BackendServer::Run() { return impl_->server_->listen_after_bind(); }

void BackendServer::Stop() { impl_->Stop(); }

}  // namespace backend
