#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/RoomTransport.h"

namespace rooms {

// A network inside one process for tests: packets wait in queues until the clock reaches
// their arrival time. Latency is drawn from a seeded source; loss hits the unreliable
// channels only, and the reliable channel keeps its order.
class InProcessNetwork : public std::enable_shared_from_this<InProcessNetwork> {
 public:
  struct Conditions {
    double minLatency = 0.0;  // seconds
    double maxLatency = 0.0;
    double unreliableLoss = 0.0;  // 0..1
    std::uint32_t seed = 1;
  };

  static std::shared_ptr<InProcessNetwork> Create(const engine::Clock& clock, Conditions conditions);
  static std::shared_ptr<InProcessNetwork> Create(const engine::Clock& clock) { return Create(clock, Conditions{}); }

  std::unique_ptr<ServerTransport> Listen(const std::string& address);
  // Each client is a machine of its own unless it is given the address of another.
  std::unique_ptr<ClientTransport> NewClient();
  std::unique_ptr<ClientTransport> NewClient(const std::string& address);
  // Cuts a client off as a lost connection would: both sides see a disconnect.
  void Cut(const ClientTransport& client);

  // Used by the endpoints.
  struct Packet {
    double arrival = 0;
    TransportEvent event;
  };
  struct Endpoint {
    std::deque<Packet> inbox;
    double lastReliable = 0;
  };
  void Deliver(int to, TransportEvent event);
  void Poll(int endpoint, std::vector<TransportEvent>& out);
  int AddEndpoint();
  void RemoveEndpoint(int id);
  // Client endpoint id -> (server endpoint id, peer id on it); the reverse lookup by peer.
  std::map<int, std::pair<int, PeerId>> links;
  std::map<std::string, int> servers;
  std::map<int, std::map<PeerId, int>> peersOf;
  std::map<int, PeerId> nextPeer;

 private:
  InProcessNetwork(const engine::Clock& clock, Conditions conditions) : clock_(clock), conditions_(conditions), rng_(conditions.seed) {}
  const engine::Clock& clock_;
  Conditions conditions_;
  std::mt19937 rng_;
  std::map<int, Endpoint> endpoints_;
  int nextEndpoint_ = 1;
};

}  // namespace rooms
