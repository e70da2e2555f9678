#pragma once
#include <memory>
#include <string>

#include "platform/rooms/RoomTransport.h"

namespace rooms {

// Splits "host:port"; false when it is not one.
bool SplitAddress(const std::string& address, std::string& host, int& port);

// The room service over ENet (UDP): channel 0 reliable ordered, 1 unreliable sequenced,
// 2 unreliable. Everything runs in the thread that polls.
class EnetServerTransport final : public ServerTransport {
 public:
  // Port 0 takes a free one; empty when the address cannot be bound.
  static std::unique_ptr<EnetServerTransport> Listen(const std::string& bind, int port, std::size_t maxPeers);
  ~EnetServerTransport() override;

  int Port() const { return port_; }
  // The first service of the next Poll waits up to this long for traffic.
  void SetWait(int milliseconds) { waitMs_ = milliseconds; }

  void Send(PeerId peer, Channel channel, const Bytes& data) override;
  void Disconnect(PeerId peer) override;
  void Poll(std::vector<TransportEvent>& out) override;

  struct State;

 private:
  explicit EnetServerTransport(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  int port_ = 0;
  int waitMs_ = 0;
};

class EnetClientTransport final : public ClientTransport {
 public:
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

}  // namespace rooms
