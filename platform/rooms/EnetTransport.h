#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rooms/RoomTransport.h"

namespace rooms {

// Splits "host:port"; false when it is not one.
bool SplitAddress(const std::string& address, std::string& host, int& port);

// The room service over ENet (UDP): channel 0 reliable ordered, 1 unreliable sequenced,
// 2 unreliable. Everything runs in the thread that polls.
class EnetServerTransport final : public ServerTransport {
 public:
  // Port 0 takes a free one; empty when the address cannot be bound, with why in `error`.
  static std::unique_ptr<EnetServerTransport> Listen(const std::string& bind, int port, std::size_t maxPeers,
                                                     std::string* error = nullptr);
  ~EnetServerTransport() override;

  int Port() const { return port_; }
  // A Poll waits up to this long for traffic.
  void SetWait(int milliseconds) { waitMs_ = milliseconds; }
  // Polls read the socket at most this often while they keep up, so a busy server takes its
  // datagrams in batches; what arrives meanwhile waits in the socket's buffer. 0: every Poll.
  void SetPace(int milliseconds) { paceMs_ = milliseconds; }

  void Send(PeerId peer, Channel channel, const Bytes& data) override;
  // Streams and voice go out as one packet that every peer's queue refers to, each peer's bound
  // counting it in full; reliable messages stay one packet a peer, so a peer slow to acknowledge
  // holds only its own.
  void SendMany(const std::vector<PeerId>& peers, Channel channel, const Bytes& data) override;
  // Sends what was queued for the peer first, then its end; a peer that does not acknowledge
  // that end within kLeavingMs is let go without it.
  void Disconnect(PeerId peer) override;
  void Abandon(PeerId peer) override;
  void Poll(std::vector<TransportEvent>& out) override;

  // Bytes handed to ENet for all peers and not yet freed; messages dropped for a full queue, a
  // missing channel or a refused send.
  std::size_t QueuedBytes() const;
  std::uint64_t DroppedCount() const;
  // Connects dropped unanswered for coming too fast from their address, and handshakes given up
  // for not being finished in time.
  std::uint64_t RefusedConnects() const;
  std::uint64_t AbandonedHandshakes() const;

  // Peers one address may hold, connected or still shaking hands; ENet ignores its connects past them.
  void SetPeersPerAddress(std::size_t peers);
  // The burst of connects one address may start and how many a second after it (by default
  // kConnectBurst and kConnectsPerSecond); a test rig of many players on one address takes more.
  void SetConnectRate(double burst, double perSecond);
  // Where the refused connects are reported: one line a second at most.
  void SetLog(std::function<void(std::string_view)> log);

  // What one peer may have waiting: streams and voice beyond the first bound are dropped; a peer
  // whose reliable traffic passes the second is disconnected.
  static constexpr std::size_t kUnreliableQueueBytes = 256 * 1024;
  static constexpr std::size_t kReliableQueueBytes = 12 * 1024 * 1024;
  // Events one poll takes at most; the rest wait for the next.
  static constexpr std::size_t kPollBatch = 256;
  // Datagrams ENet reads from the socket in one pass at most.
  static constexpr std::uint32_t kDatagramsPerPass = 256;
  // Each connect is answered once, and the answer is sent again only when its sender shows it is
  // still there (its connect resent, or traffic for the handshake) and only while what the
  // address sent covers it: nobody gets back more than it sends, forged senders included. An
  // address may start a burst of connects, then a few a second, and a handshake not finished
  // within a second is given up while its address has more than a few under way, so that it
  // holds only a few peer slots. The few (players behind one address on a lossy link, or a game
  // busy loading that acknowledges late) have the longer time.
  static constexpr double kConnectBurst = 32;
  static constexpr double kConnectsPerSecond = 8;
  static constexpr int kHandshakeMs = 1000;
  static constexpr int kFewHandshakes = 4;
  static constexpr int kFewHandshakesMs = 10000;
  // An answer is sent again no sooner than this after the last.
  static constexpr int kAnswerAgainMs = 100;
  // How long a peer being let go may take to acknowledge its end.
  static constexpr int kLeavingMs = 2000;

  struct State;

 private:
  explicit EnetServerTransport(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  int port_ = 0;
  int waitMs_ = 0;
  int paceMs_ = 0;
};

class EnetClientTransport final : public ClientTransport {
 public:
  // A server not heard from for this long, while this side was listening, is taken as lost
  // (measured on ENet's clock).
  static constexpr int kSilenceMs = 5000;

  EnetClientTransport();
  ~EnetClientTransport() override;

  bool Connect(const std::string& address) override;
  void Send(Channel channel, const Bytes& data) override;
  void Disconnect() override;
  void Poll(std::vector<TransportEvent>& out) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Many room clients on one ENet host, as a test rig or a benchmark runs them: each endpoint is
// one peer of the shared host; Service moves the host's traffic into the endpoints' queues.
class EnetClientHost {
 public:
  // Empty when no host could be made.
  static std::shared_ptr<EnetClientHost> Create(std::size_t maxPeers);
  ~EnetClientHost();
  EnetClientHost(const EnetClientHost&) = delete;
  EnetClientHost& operator=(const EnetClientHost&) = delete;

  std::unique_ptr<ClientTransport> NewClient();
  // Sends what is queued and takes in what arrived.
  void Service();
  // Bytes the host sent and received on its socket so far.
  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;

  struct State;

 private:
  explicit EnetClientHost(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace rooms
