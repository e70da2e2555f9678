#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/RoomValue.h"

namespace rooms {

using PeerId = std::uint32_t;

struct TransportEvent {
  enum class Kind { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  PeerId peer = 0;
  Channel channel = Channel::Reliable;
  Bytes data;
  // Where a connection comes from (its host, no port): set on Connected, for per-machine limits.
  std::string address;
};

// The server's side of a transport: many peers.
class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  virtual void Send(PeerId peer, Channel channel, const Bytes& data) = 0;
  // The same message to each of the peers; a transport may share one copy between them.
  virtual void SendMany(const std::vector<PeerId>& peers, Channel channel, const Bytes& data) {
    for (PeerId peer : peers) Send(peer, channel, data);
  }
  virtual void Disconnect(PeerId peer) = 0;
  // Lets the peer go at once, its end told once and not waited for: for one that was never let
  // in, so that its place is free for the next connection now rather than once its end is
  // acknowledged.
  virtual void Abandon(PeerId peer) { Disconnect(peer); }
  // Appends what arrived since the last poll.
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
};

// Why a client's transport gave a connection up, where it knows more than that it ended.
enum class ConnectFailure { None, PinnedKeyNotAKey, WrongKey, NotSealed, SealBroken };

// A client's side: one server at a time.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Starts connecting; the answer is a Connected or Disconnected event of a later poll.
  virtual bool Connect(const std::string& address) = 0;
  virtual void Send(Channel channel, const Bytes& data) = 0;
  virtual void Disconnect() = 0;
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
  // Why the last connect was given up here; None after a connect that did not fail so.
  virtual ConnectFailure LastFailure() const { return ConnectFailure::None; }
  // A quiet transport logs none of its failures: a region's ping tries what the connect after
  // it tries again, and the log says each failure once, from the connect.
  virtual void SetQuiet(bool quiet) { (void)quiet; }
};

}  // namespace rooms
