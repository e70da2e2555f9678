/*
 * Carries room traffic between servers and clients of one process, with simulated latency and
 * loss. Both ends share one network object: `servers` maps an address to an endpoint id, `links` a
 * client id to its server and peer number, and `peersOf` leads from server and peer back to the
 * client. `links` and `peersOf` mirror each other, so each connect or disconnect changes both.
 * Every event passes through Deliver, which stamps an arrival time, and comes out when the
 * receiver polls at or after it.
 */
#include "platform/rooms/InProcessTransport.h"

#include <algorithm>

namespace rooms {

namespace {

class InProcessServer final : public ServerTransport {
 public:
  InProcessServer(std::shared_ptr<InProcessNetwork> net, int id, std::string address)
      : net_(std::move(net)), id_(id), address_(std::move(address)) {}
  // Walks the peers itself instead of calling Disconnect, which would erase from the map being
  // iterated. Clients lose their link at once but see the end only when its latency has passed.
  ~InProcessServer() override {
    net_->servers.erase(address_);
    for (const auto& [peer, client] : net_->peersOf[id_]) {
      net_->links.erase(client);
      net_->Deliver(client, {TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}});
    }
    net_->peersOf.erase(id_);
    net_->RemoveEndpoint(id_);
  }
  void Send(PeerId peer, Channel channel, const Bytes& data) override {
    auto& peers = net_->peersOf[id_];
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    net_->Deliver(it->second, {TransportEvent::Kind::Received, 0, channel, data});
  }
  // Only the client is told. Messages it sent earlier stay in the server's inbox and still come
  // out of later polls.
  void Disconnect(PeerId peer) override {
    auto& peers = net_->peersOf[id_];
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    const int client = it->second;
    peers.erase(it);
    net_->links.erase(client);
    net_->Deliver(client, {TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}});
  }
  void Poll(std::vector<TransportEvent>& out) override { net_->Poll(id_, out); }

 private:
  std::shared_ptr<InProcessNetwork> net_;
  int id_;
  std::string address_;
};

class InProcessClient final : public ClientTransport {
 public:
  InProcessClient(std::shared_ptr<InProcessNetwork> net, int id, std::string address)
      : net_(std::move(net)), id_(id), address_(std::move(address)) {}
  ~InProcessClient() override {
    Disconnect();
    net_->RemoveEndpoint(id_);
  }
  // An unknown address also returns true; the failure shows up as a Disconnected event in a later
  // Poll. The link exists as soon as this returns, so the client can send before it has polled its
  // Connected event.
  bool Connect(const std::string& address) override {
    Disconnect();
    auto server = net_->servers.find(address);
    if (server == net_->servers.end()) {
      net_->Deliver(id_, {TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}});
      return true;
    }
    // Counts up per server, so a reconnecting client gets a new number and late events of its old
    // link cannot be taken for the new one.
    const PeerId peer = ++net_->nextPeer[server->second];
    net_->links[id_] = {server->second, peer};
    net_->peersOf[server->second][peer] = id_;
    net_->Deliver(server->second, {TransportEvent::Kind::Connected, peer, Channel::Reliable, {}, address_});
    net_->Deliver(id_, {TransportEvent::Kind::Connected, 0, Channel::Reliable, {}});
    return true;
  }
  void Send(Channel channel, const Bytes& data) override {
    auto it = net_->links.find(id_);
    if (it == net_->links.end()) return;
    net_->Deliver(it->second.first, {TransportEvent::Kind::Received, it->second.second, channel, data});
  }
  // Does nothing without a link, which lets Connect and the destructor call it unconditionally.
  // The client gets no event for its own disconnect.
  void Disconnect() override {
    auto it = net_->links.find(id_);
    if (it == net_->links.end()) return;
    // Copies the pair, as the erase below invalidates `it`.
    const auto [server, peer] = it->second;
    net_->links.erase(it);
    net_->peersOf[server].erase(peer);
    net_->Deliver(server, {TransportEvent::Kind::Disconnected, peer, Channel::Reliable, {}});
  }
  void Poll(std::vector<TransportEvent>& out) override { net_->Poll(id_, out); }
  int Id() const { return id_; }

 private:
  std::shared_ptr<InProcessNetwork> net_;
  int id_;
  // Only reported to the server on connect; links go by id, so several clients may share one
  // address.
  std::string address_;
};

}  // namespace

std::shared_ptr<InProcessNetwork> InProcessNetwork::Create(const engine::Clock& clock, Conditions conditions) {
  return std::shared_ptr<InProcessNetwork>(new InProcessNetwork(clock, conditions));
}

int InProcessNetwork::AddEndpoint() {
  const int id = nextEndpoint_++;
  // Creates the empty inbox; Deliver drops events for ids that have none.
  endpoints_[id];
  return id;
}

void InProcessNetwork::RemoveEndpoint(int id) { endpoints_.erase(id); }

std::unique_ptr<ServerTransport> InProcessNetwork::Listen(const std::string& address) {
  if (servers.count(address)) return nullptr;
  const int id = AddEndpoint();
  servers[address] = id;
  return std::make_unique<InProcessServer>(shared_from_this(), id, address);
}

std::unique_ptr<ClientTransport> InProcessNetwork::NewClient() {
  const int id = AddEndpoint();
  return std::make_unique<InProcessClient>(shared_from_this(), id, "client-" + std::to_string(id));
}

std::unique_ptr<ClientTransport> InProcessNetwork::NewClient(const std::string& address) {
  return std::make_unique<InProcessClient>(shared_from_this(), AddEndpoint(), address);
}

// Breaks the link as a network failure would: unlike either side's Disconnect, both ends get the
// event. The client must come from this network's NewClient, since the cast is unchecked.
void InProcessNetwork::Cut(const ClientTransport& client) {
  const int id = static_cast<const InProcessClient&>(client).Id();
  auto it = links.find(id);
  if (it == links.end()) return;
  const auto [server, peer] = it->second;
  links.erase(it);
  peersOf[server].erase(peer);
  Deliver(server, {TransportEvent::Kind::Disconnected, peer, Channel::Reliable, {}});
  Deliver(id, {TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}});
}

void InProcessNetwork::Deliver(int to, TransportEvent event) {
  auto it = endpoints_.find(to);
  if (it == endpoints_.end()) return;
  // Connects and disconnects count as reliable, so they are never lost and keep their order with
  // reliable messages.
  const bool reliable = event.kind != TransportEvent::Kind::Received || event.channel == Channel::Reliable;
  if (!reliable && conditions_.unreliableLoss > 0 &&
      std::uniform_real_distribution<double>(0, 1)(rng_) < conditions_.unreliableLoss) {
    return;
  }
  double latency = conditions_.minLatency;
  if (conditions_.maxLatency > conditions_.minLatency) {
    latency = std::uniform_real_distribution<double>(conditions_.minLatency, conditions_.maxLatency)(rng_);
  }
  double arrival = clock_.Now() + latency;
  if (reliable) {
    // Keeps reliable events in order per receiver, whoever sent them. One sent at 10 with latency
    // 0.3 arrives at 10.3; the next, sent at 10.1 with latency 0.1, would arrive at 10.2 and is
    // held to 10.3. Unreliable messages skip this and may overtake.
    arrival = std::max(arrival, it->second.lastReliable);
    it->second.lastReliable = arrival;
  }
  auto& inbox = it->second.inbox;
  // Kept sorted by arrival; equal times keep their sending order.
  auto pos = std::upper_bound(inbox.begin(), inbox.end(), arrival,
                              [](double t, const Packet& p) { return t < p.arrival; });
  inbox.insert(pos, Packet{arrival, std::move(event)});
}

// Appends to `out` without clearing it. The inbox is sorted, so the first packet not yet due ends
// the loop; with zero latency an event is due at once.
void InProcessNetwork::Poll(int endpoint, std::vector<TransportEvent>& out) {
  auto it = endpoints_.find(endpoint);
  if (it == endpoints_.end()) return;
  auto& inbox = it->second.inbox;
  const double now = clock_.Now();
  while (!inbox.empty() && inbox.front().arrival <= now) {
    out.push_back(std::move(inbox.front().event));
    inbox.pop_front();
  }
}

}  // namespace rooms
