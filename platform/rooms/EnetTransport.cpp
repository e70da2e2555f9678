#include "platform/rooms/EnetTransport.h"

#include <enet/enet.h>
#include <enet/time.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace rooms {

namespace {

// ENet wants one initialisation per process.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() == 0) std::atexit(enet_deinitialize);
  });
}

ENetPacket* MakePacket(Channel channel, const Bytes& data) {
  enet_uint32 flags = 0;
  if (channel == Channel::Reliable) flags = ENET_PACKET_FLAG_RELIABLE;
  if (channel == Channel::Unreliable) flags = ENET_PACKET_FLAG_UNSEQUENCED;
  return enet_packet_create(data.data(), data.size(), flags);
}

Channel ChannelOf(enet_uint8 id) {
  return id == 1 ? Channel::Sequenced : id == 2 ? Channel::Unreliable : Channel::Reliable;
}

// A host that carries many peers gets socket buffers to match, so a burst to all of them is not
// dropped by the kernel (which caps the sizes at its own limits).
void SizeBuffers(ENetHost* host, std::size_t peers) {
  const int bytes = static_cast<int>(std::clamp<std::size_t>(peers * 8 * 1024, 256 * 1024, 8 * 1024 * 1024));
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, bytes);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, bytes);
}

// How often a peer that has nothing reliable in flight is pinged: about once a second, each
// peer at an interval of its own, so that peers that connected together (a crowd after a restart)
// do not ping all at once, a burst of thousands of datagrams every interval.
enet_uint32 PingInterval(std::uintptr_t id) {
  return static_cast<enet_uint32>(750 + (id * 2654435761u) % 500);
}

// ENet doubles the wait before each resend of a reliable message, without bound, and cuts a
// peer once a message went unanswered a few times: on a link that loses a fifth of its
// datagrams a message lost five times in a row (one in a few hundred) waited half a minute,
// held its channel back, and the player was cut off although the link was up. A connected
// peer's resends wait at most a second (or the round trip, when that is longer), and the peer
// is cut only when nothing it was sent has been acknowledged for kPeerTimeoutMs, long enough for
// a game busy loading a map. (A game notices a silent server sooner: kSilenceMs.) The handshake
// keeps ENet's own timing.
constexpr enet_uint32 kLongestResendMs = 1000;
constexpr enet_uint32 kPeerTimeoutMs = 20000;

void HoldLossyLink(ENetPeer* peer) { enet_peer_timeout(peer, 0, kPeerTimeoutMs, kPeerTimeoutMs); }

void CapResends(ENetPeer& peer) {
  if (peer.state != ENET_PEER_STATE_CONNECTED) return;
  const enet_uint32 cap = std::max(kLongestResendMs, peer.roundTripTime + 4 * peer.roundTripTimeVariance);
  for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands); it != enet_list_end(&peer.sentReliableCommands);
       it = enet_list_next(it)) {
    auto& command = *reinterpret_cast<ENetOutgoingCommand*>(it);
    command.roundTripTimeout = std::min(command.roundTripTimeout, cap);
    const enet_uint32 due = command.sentTime + command.roundTripTimeout;
    if (ENET_TIME_LESS(due, peer.nextTimeout)) peer.nextTimeout = due;
  }
  // Those waiting to be resent go out with the shorter wait too.
  for (ENetListIterator it = enet_list_begin(&peer.outgoingCommands); it != enet_list_end(&peer.outgoingCommands);
       it = enet_list_next(it)) {
    auto& command = *reinterpret_cast<ENetOutgoingCommand*>(it);
    command.roundTripTimeout = std::min(command.roundTripTimeout, cap);
  }
}

bool ResolveAddress(const std::string& host, int port, ENetAddress& out) {
  out.port = static_cast<enet_uint16>(port);
  return enet_address_set_host(&out, host.c_str()) == 0;
}

}  // namespace

bool SplitAddress(const std::string& address, std::string& host, int& port) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const char* begin = address.data() + colon + 1;
  const char* end = address.data() + address.size();
  int value = -1;
  const auto [p, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || p != end || value < 1 || value > 65535) return false;
  host = address.substr(0, colon);
  port = value;
  return true;
}

// What the server has handed ENet for one peer and ENet has not yet freed (sent unreliably, or
// sent and acknowledged). Kept until the last such packet is gone, even after the peer is.
struct OutgoingQueue {
  EnetServerTransport::State* state = nullptr;
  PeerId id = 0;
  std::size_t reliableBytes = 0;
  std::size_t otherBytes = 0;
  std::size_t packets = 0;
  bool gone = false;
};

struct EnetServerTransport::State {
  using Time = std::chrono::steady_clock::time_point;
  ENetHost* host = nullptr;
  std::unordered_map<PeerId, ENetPeer*> peers;
  // Node-based: a queue stays where it is while packets point at it.
  std::unordered_map<PeerId, OutgoingQueue> queues;
  PeerId next = 1;
  std::uint64_t dropped = 0;
  std::vector<PeerId> overflowed;
  // Something was handed to ENet since the last flush.
  bool queued = false;
  // When the last pass over the socket began, and how many datagrams it read.
  std::chrono::steady_clock::time_point passAt{};
  enet_uint32 readLast = 0;
  // When the resend waits were last capped, on ENet's clock.
  enet_uint32 cappedAt = 0;

  // Connects each address (IPv4, as ENet holds it) may still start, and those refused since
  // the last report.
  double connectBurst = kConnectBurst;
  double connectsPerSecond = kConnectsPerSecond;
  // With the bytes of connects and handshake traffic heard from the address and of the answers
  // sent toward it: answers stay within what was heard.
  struct ConnectTokens {
    double tokens = kConnectBurst;
    Time at{};
    std::uint64_t refused = 0;
    std::uint64_t heard = 0;
    std::uint64_t answered = 0;
  };
  std::unordered_map<enet_uint32, ConnectTokens> connectTokens;
  // Per peer slot: the unfinished handshake seen there and since when.
  struct Handshake {
    enet_uint32 connectID = 0;
    Time since{};
    bool open = false;
  };
  std::vector<Handshake> handshakes;
  // The unfinished handshakes as the last scan found them, best given up first: of the address
  // with the most under way, oldest first. A connect at a full host takes the next still there.
  struct Candidate {
    std::size_t slot = 0;
    enet_uint32 connectID = 0;
    enet_uint32 address = 0;
    int held = 0;
    Time since{};
    bool used = false;
  };
  std::vector<Candidate> candidates;
  std::size_t nextCandidate = 0;
  Time scannedAt{};
  Time reportedAt{};
  std::uint64_t refusedConnects = 0;
  std::uint64_t abandoned = 0;
  std::uint64_t refusedSinceReport = 0;
  std::uint64_t abandonedSinceReport = 0;
  std::function<void(std::string_view)> log;
  // A handshake's answer may have gone out since its resends were last stopped.
  bool answersToMute = false;
  // Peers being let go, by when they must have acknowledged their end.
  struct Leaving {
    ENetPeer* peer = nullptr;
    enet_uint32 connectID = 0;
    Time by{};
  };
  std::deque<Leaving> leaving;

  bool AdmitConnect(enet_uint32 address, Time now);
  ConnectTokens* TokensOf(enet_uint32 address, Time now);
  bool OnConnect(const enet_uint8* command, std::size_t datagram, Time now);
  // Resets the oldest unfinished handshake of the address with the most under way, for a connect
  // from `address` with `own` under way; false when there is none it may take.
  bool GiveUpAHandshake(enet_uint32 address, int own);
  void OnHandshakeTraffic(ENetPeer& peer, std::size_t datagram, Time now);
  void AnswerAgain(ENetPeer& peer, ConnectTokens& tokens);
  void MuteAnswers();
  void LetLeaversGo(Time now);
  void CloseStaleHandshakes(Time now);
  void Report(Time now);

  bool Admits(PeerId id, const ENetPeer& target, const OutgoingQueue& queue, Channel channel, std::size_t size);
  OutgoingQueue& QueueOf(PeerId id);
  void Forget(PeerId id) {
    auto it = queues.find(id);
    if (it == queues.end()) return;
    it->second.gone = true;
    if (it->second.packets == 0) queues.erase(it);
  }
};

namespace {

void Release(OutgoingQueue& queue, bool reliable, std::size_t size) {
  std::size_t& bytes = reliable ? queue.reliableBytes : queue.otherBytes;
  bytes -= std::min(bytes, size);
  if (queue.packets > 0) --queue.packets;
  if (queue.gone && queue.packets == 0) queue.state->queues.erase(queue.id);
}

void ENET_CALLBACK PacketFreed(ENetPacket* packet) {
  auto* queue = static_cast<OutgoingQueue*>(packet->userData);
  if (!queue) return;
  packet->userData = nullptr;
  Release(*queue, (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0, packet->dataLength);
}

// The queues one shared packet is counted against, each in full.
struct SharedCharge {
  std::vector<OutgoingQueue*> queues;
};

void ENET_CALLBACK SharedPacketFreed(ENetPacket* packet) {
  std::unique_ptr<SharedCharge> charge(static_cast<SharedCharge*>(packet->userData));
  packet->userData = nullptr;
  if (!charge) return;
  for (OutgoingQueue* queue : charge->queues) Release(*queue, (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0, packet->dataLength);
}

bool Unfinished(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING;
}

std::string HostOf(const ENetAddress& address) {
  char text[64] = {};
  if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return "?";
  return text;
}

// The transport whose host is being serviced on this thread: ENet's intercept hook has no
// place of its own for it.
thread_local EnetServerTransport::State* tServicing = nullptr;

// What a handshake's answer costs on the wire.
constexpr std::size_t kAnswerBytes = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolVerifyConnect);
// An answer's resend timer, once stopped: past any handshake's time.
constexpr enet_uint32 kStoppedMs = 3600 * 1000;

bool IsAnswer(const ENetOutgoingCommand& command) {
  return (command.command.header.command & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT;
}

// The handshake's answer once sent, waiting for its acknowledgement; null before it went out.
ENetOutgoingCommand* SentAnswer(ENetPeer& peer) {
  for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands); it != enet_list_end(&peer.sentReliableCommands);
       it = enet_list_next(it)) {
    auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
    if (IsAnswer(*command)) return command;
  }
  return nullptr;
}

// Sees every datagram before ENet does: drops the connects an address sends too fast, and sees
// to it that a handshake is answered once per sign of its sender.
int ENET_CALLBACK InterceptConnects(ENetHost* host, ENetEvent*) {
  EnetServerTransport::State* state = tServicing;
  if (!state || state->host != host) return 0;
  const std::size_t size = host->receivedDataLength;
  const enet_uint8* data = host->receivedData;
  if (size < sizeof(enet_uint16) + sizeof(ENetProtocolCommandHeader)) return 0;
  enet_uint16 word = 0;
  std::memcpy(&word, data, sizeof word);
  const enet_uint16 field = ENET_NET_TO_HOST_16(word);
  const enet_uint16 peerId = field & static_cast<enet_uint16>(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
  const auto now = std::chrono::steady_clock::now();
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
    if (peerId < host->peerCount && host->peers[peerId].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
      state->OnHandshakeTraffic(host->peers[peerId], size, now);
    }
    return 0;
  }
  // A connect is the one command sent to no peer yet.
  const std::size_t header = (field & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
  if (size <= header || (data[header] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return 0;
  if (size < header + sizeof(ENetProtocolConnect)) return 1;
  return state->OnConnect(data + header, size, now) ? 0 : 1;
}

// Why a UDP port cannot be bound, found by trying it once more with a plain socket.
std::string BindError(const ENetAddress& address) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return std::strerror(errno);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = address.host;
  in.sin_port = htons(address.port);
  const int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  const int error = errno;
  ::close(fd);
  if (rc == 0) return "cannot make the host";
  if (error == EADDRINUSE) return "another process already listens on that port";
  return std::strerror(error);
}

}  // namespace

EnetServerTransport::State::ConnectTokens* EnetServerTransport::State::TokensOf(enet_uint32 address, Time now) {
  auto it = connectTokens.find(address);
  if (it != connectTokens.end()) return &it->second;
  // Forged senders could make the table endless: past a bound, a new address waits.
  if (connectTokens.size() >= 65536) return nullptr;
  return &connectTokens.emplace(address, ConnectTokens{connectBurst, now, 0, 0, 0}).first->second;
}

bool EnetServerTransport::State::OnConnect(const enet_uint8* command, std::size_t datagram, Time now) {
  const ENetAddress& from = host->receivedAddress;
  if (!AdmitConnect(from.host, now)) return false;
  ConnectTokens& tokens = connectTokens.at(from.host);
  tokens.heard += datagram;
  // ENet keeps the id as it came.
  enet_uint32 connectID = 0;
  std::memcpy(&connectID, command + offsetof(ENetProtocolConnect, connectID), sizeof connectID);
  // A connect sent again: its answer was lost, or is on its way. ENet would drop it unanswered.
  bool placeFree = false;
  int shaking = 0;
  for (std::size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& peer = host->peers[i];
    if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && peer.address.host == from.host && peer.address.port == from.port &&
        peer.connectID == connectID) {
      AnswerAgain(peer, tokens);
      return false;
    }
    if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
      placeFree = true;
    } else if (peer.address.host == from.host && Unfinished(peer)) {
      ++shaking;
    }
  }
  if (tokens.heard < tokens.answered + kAnswerBytes) return false;
  // Every place taken, ENet would drop the connect: one from an address with no handshake under
  // way, or two fewer than the address with the most, gets the place of one of those, so that
  // forged connects from many addresses keep nobody out (a player whose last try lingers included).
  if (!placeFree && !GiveUpAHandshake(from.host, shaking)) return false;
  // ENet answers it once now; its resends are stopped after this pass.
  tokens.answered += kAnswerBytes;
  answersToMute = true;
  return true;
}

void EnetServerTransport::State::OnHandshakeTraffic(ENetPeer& peer, std::size_t datagram, Time now) {
  const ENetAddress& from = host->receivedAddress;
  if (peer.address.host != from.host || peer.address.port != from.port) return;
  ConnectTokens* tokens = TokensOf(from.host, now);
  if (!tokens) return;
  tokens->heard += datagram;
  // Traffic for a handshake this side has not seen finished: its sender may have missed the
  // answer, or this side its acknowledgement, which the answer sent again brings.
  AnswerAgain(peer, *tokens);
}

void EnetServerTransport::State::AnswerAgain(ENetPeer& peer, ConnectTokens& tokens) {
  ENetOutgoingCommand* answer = SentAnswer(peer);
  if (!answer) return;
  const enet_uint32 since = ENET_TIME_DIFFERENCE(host->serviceTime, answer->sentTime);
  if (since < static_cast<enet_uint32>(kAnswerAgainMs) || tokens.heard < tokens.answered + kAnswerBytes) return;
  tokens.answered += kAnswerBytes;
  // ENet's own resend, due now: the answer goes out in this pass, and its timer is stopped again after it.
  answer->roundTripTimeout = since;
  peer.nextTimeout = host->serviceTime;
  answersToMute = true;
}

void EnetServerTransport::State::MuteAnswers() {
  if (!answersToMute) return;
  answersToMute = false;
  for (std::size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& peer = host->peers[i];
    if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) continue;
    ENetOutgoingCommand* answer = SentAnswer(peer);
    if (!answer) {
      // Not sent yet: looked at again after the next pass.
      answersToMute = true;
      continue;
    }
    answer->roundTripTimeout = kStoppedMs;
    peer.nextTimeout = answer->sentTime + kStoppedMs;
  }
}

void EnetServerTransport::State::LetLeaversGo(Time now) {
  while (!leaving.empty() && leaving.front().by <= now) {
    const Leaving gone = leaving.front();
    leaving.pop_front();
    ENetPeer& peer = *gone.peer;
    const bool still = peer.connectID == gone.connectID &&
                       (peer.state == ENET_PEER_STATE_DISCONNECT_LATER || peer.state == ENET_PEER_STATE_DISCONNECTING ||
                        peer.state == ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT);
    if (still && peer.data == nullptr) enet_peer_reset(&peer);
  }
}

bool EnetServerTransport::State::AdmitConnect(enet_uint32 address, Time now) {
  ConnectTokens* found = TokensOf(address, now);
  if (!found) {
    ++refusedConnects;
    ++refusedSinceReport;
    return false;
  }
  ConnectTokens& tokens = *found;
  const double seconds = std::chrono::duration<double>(now - tokens.at).count();
  tokens.tokens = std::min(connectBurst, tokens.tokens + seconds * connectsPerSecond);
  tokens.at = now;
  if (tokens.tokens >= 1.0) {
    tokens.tokens -= 1.0;
    return true;
  }
  ++tokens.refused;
  ++refusedConnects;
  ++refusedSinceReport;
  return false;
}

bool EnetServerTransport::State::GiveUpAHandshake(enet_uint32 address, int own) {
  for (std::size_t i = nextCandidate; i < candidates.size(); ++i) {
    Candidate& c = candidates[i];
    ENetPeer& peer = host->peers[c.slot];
    if (c.used || !Unfinished(peer) || peer.connectID != c.connectID) {
      if (i == nextCandidate) ++nextCandidate;
      continue;
    }
    if (c.address == address) continue;
    // Best first: the rest hold no more.
    if (own > 0 && own + 2 > c.held) return false;
    c.used = true;
    if (i == nextCandidate) ++nextCandidate;
    enet_peer_reset(&peer);
    if (c.slot < handshakes.size()) handshakes[c.slot].open = false;
    ++abandoned;
    ++abandonedSinceReport;
    return true;
  }
  return false;
}

void EnetServerTransport::State::CloseStaleHandshakes(Time now) {
  if (now - scannedAt < std::chrono::milliseconds(50)) return;
  scannedAt = now;
  handshakes.resize(host->peerCount);
  auto unfinished = Unfinished;
  // Handshakes under way per address.
  std::unordered_map<enet_uint32, int> underWay;
  for (std::size_t i = 0; i < host->peerCount; ++i) {
    if (unfinished(host->peers[i])) ++underWay[host->peers[i].address.host];
  }
  for (std::size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& peer = host->peers[i];
    Handshake& shake = handshakes[i];
    if (!unfinished(peer)) {
      shake.open = false;
      continue;
    }
    if (!shake.open || shake.connectID != peer.connectID) {
      shake = {peer.connectID, now, true};
      continue;
    }
    const int limit = underWay[peer.address.host] > kFewHandshakes ? kHandshakeMs : kFewHandshakesMs;
    if (now - shake.since >= std::chrono::milliseconds(limit)) {
      // Never connected, so nobody knows it: it goes without a word.
      enet_peer_reset(&peer);
      shake.open = false;
      ++abandoned;
      ++abandonedSinceReport;
    }
  }
  candidates.clear();
  nextCandidate = 0;
  for (std::size_t i = 0; i < host->peerCount; ++i) {
    const ENetPeer& peer = host->peers[i];
    if (!unfinished(peer) || !handshakes[i].open) continue;
    candidates.push_back({i, peer.connectID, peer.address.host, underWay[peer.address.host], handshakes[i].since, false});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.held != b.held ? a.held > b.held : a.since < b.since; });
  // Addresses whose tokens have filled up again are forgotten.
  if (connectTokens.size() > 1024) {
    std::erase_if(connectTokens, [this, now](const auto& entry) {
      const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
      return entry.second.refused == 0 && entry.second.tokens + seconds * connectsPerSecond >= connectBurst;
    });
  }
}

void EnetServerTransport::State::Report(Time now) {
  if (now - reportedAt < std::chrono::seconds(1)) return;
  if (refusedSinceReport == 0 && abandonedSinceReport == 0) return;
  reportedAt = now;
  std::size_t addresses = 0;
  const ConnectTokens* most = nullptr;
  enet_uint32 mostAddress = 0;
  for (auto& [address, tokens] : connectTokens) {
    if (tokens.refused == 0) continue;
    ++addresses;
    if (!most || tokens.refused > most->refused) {
      most = &tokens;
      mostAddress = address;
    }
  }
  if (log) {
    std::string line;
    if (refusedSinceReport > 0) {
      line = "refused " + std::to_string(refusedSinceReport) + " connects from " + std::to_string(addresses) + " addresses";
      if (most) {
        ENetAddress shown{};
        shown.host = mostAddress;
        line.append(" (most from ").append(HostOf(shown)).append(": ").append(std::to_string(most->refused)).append(")");
      }
      line.append(": too many at once");
    }
    if (abandonedSinceReport > 0) {
      line.append(line.empty() ? "" : "; ").append("gave up ").append(std::to_string(abandonedSinceReport)).append(" unfinished handshakes");
    }
    log(line);
  }
  for (auto& [address, tokens] : connectTokens) tokens.refused = 0;
  refusedSinceReport = 0;
  abandonedSinceReport = 0;
}

EnetServerTransport::EnetServerTransport(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<EnetServerTransport> EnetServerTransport::Listen(const std::string& bind, int port, std::size_t maxPeers,
                                                                 std::string* error) {
  InitialiseOnce();
  ENetAddress address{};
  if (!ResolveAddress(bind, port, address)) {
    if (error) *error = "not an address of this machine";
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->host = enet_host_create(&address, std::min<std::size_t>(maxPeers, ENET_PROTOCOL_MAXIMUM_PEER_ID), kChannelCount, 0, 0);
  if (!state->host) {
    if (error) *error = BindError(address);
    return nullptr;
  }
  state->host->intercept = InterceptConnects;
  state->host->maximumPacketSize = RoomLimits::kWireBytes;
  // Fragments of unfinished messages a peer may have waiting: one largest message and a bit.
  state->host->maximumWaitingData = 2 * RoomLimits::kWireBytes;
  SizeBuffers(state->host, maxPeers);
  ENetAddress bound{};
  enet_socket_get_address(state->host->socket, &bound);
  std::unique_ptr<EnetServerTransport> transport(new EnetServerTransport(std::move(state)));
  transport->port_ = bound.port;
  return transport;
}

EnetServerTransport::~EnetServerTransport() {
  for (auto& [id, peer] : state_->peers) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(state_->host);
  // Destroying the host frees the packets still queued, which reach back into the queues.
  enet_host_destroy(state_->host);
}

// Whether the peer may take one more message of this size on this channel; counts what it may not.
bool EnetServerTransport::State::Admits(PeerId id, const ENetPeer& target, const OutgoingQueue& queue, Channel channel, std::size_t size) {
  // A peer that negotiated fewer channels has no room for streams or voice: they are dropped.
  if (static_cast<std::size_t>(channel) >= target.channelCount) {
    if (channel == Channel::Reliable) overflowed.push_back(id);
    ++dropped;
    return false;
  }
  // A slow peer loses what is worth only while fresh; one that cannot take its reliable traffic
  // is let go rather than buffered without end.
  if (channel != Channel::Reliable && queue.otherBytes + size > kUnreliableQueueBytes) {
    ++dropped;
    return false;
  }
  if (channel == Channel::Reliable && queue.reliableBytes + size > kReliableQueueBytes) {
    ++dropped;
    overflowed.push_back(id);
    return false;
  }
  return true;
}

OutgoingQueue& EnetServerTransport::State::QueueOf(PeerId id) {
  OutgoingQueue& queue = queues[id];
  queue.state = this;
  queue.id = id;
  return queue;
}

void EnetServerTransport::Send(PeerId peer, Channel channel, const Bytes& data) {
  auto it = state_->peers.find(peer);
  if (it == state_->peers.end()) return;
  ENetPeer* target = it->second;
  OutgoingQueue& queue = state_->QueueOf(peer);
  if (!state_->Admits(peer, *target, queue, channel, data.size())) return;
  ENetPacket* packet = MakePacket(channel, data);
  if (!packet) return;
  packet->userData = &queue;
  packet->freeCallback = PacketFreed;
  (channel == Channel::Reliable ? queue.reliableBytes : queue.otherBytes) += packet->dataLength;
  ++queue.packets;
  state_->queued = true;
  if (enet_peer_send(target, static_cast<enet_uint8>(channel), packet) != 0) {
    // Refused: ENet kept no reference, so the packet is ours to free.
    ++state_->dropped;
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
  }
}

void EnetServerTransport::SendMany(const std::vector<PeerId>& peers, Channel channel, const Bytes& data) {
  if (channel == Channel::Reliable || peers.size() < 2) {
    for (PeerId peer : peers) Send(peer, channel, data);
    return;
  }
  ENetPacket* packet = MakePacket(channel, data);
  if (!packet) return;
  // The packet owns its charge from here on; the charge lists only the peers ENet took it for.
  auto* charge = new SharedCharge;
  charge->queues.reserve(peers.size());
  packet->userData = charge;
  packet->freeCallback = SharedPacketFreed;
  for (PeerId peer : peers) {
    auto it = state_->peers.find(peer);
    if (it == state_->peers.end()) continue;
    ENetPeer* target = it->second;
    // A message ENet would cut into fragments is sent reliably, so it would wait for the
    // slowest peer's acknowledgement: such a peer gets a packet of its own.
    if (data.size() + sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendFragment) > target->mtu) {
      Send(peer, channel, data);
      continue;
    }
    OutgoingQueue& queue = state_->QueueOf(peer);
    if (!state_->Admits(peer, *target, queue, channel, data.size())) continue;
    if (enet_peer_send(target, static_cast<enet_uint8>(channel), packet) != 0) {
      ++state_->dropped;
      continue;
    }
    queue.otherBytes += packet->dataLength;
    ++queue.packets;
    charge->queues.push_back(&queue);
    state_->queued = true;
  }
  // Nobody took it: it is ours to free, and its charge with it.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

std::size_t EnetServerTransport::QueuedBytes() const {
  std::size_t total = 0;
  for (const auto& [id, queue] : state_->queues) total += queue.reliableBytes + queue.otherBytes;
  return total;
}

std::uint64_t EnetServerTransport::DroppedCount() const { return state_->dropped; }
std::uint64_t EnetServerTransport::RefusedConnects() const { return state_->refusedConnects; }
std::uint64_t EnetServerTransport::AbandonedHandshakes() const { return state_->abandoned; }

void EnetServerTransport::SetPeersPerAddress(std::size_t peers) {
  state_->host->duplicatePeers = std::clamp<std::size_t>(peers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
}

void EnetServerTransport::SetConnectRate(double burst, double perSecond) {
  state_->connectBurst = std::max(1.0, burst);
  state_->connectsPerSecond = std::max(0.0, perSecond);
  state_->connectTokens.clear();
}

void EnetServerTransport::SetLog(std::function<void(std::string_view)> log) { state_->log = std::move(log); }

void EnetServerTransport::Disconnect(PeerId peer) {
  auto it = state_->peers.find(peer);
  if (it == state_->peers.end()) return;
  // Later: what was queued for it (a refusal's reason) still goes out first.
  ENetPeer* target = it->second;
  enet_peer_disconnect_later(target, 0);
  state_->queued = true;
  target->data = nullptr;
  state_->leaving.push_back({target, target->connectID, std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeavingMs)});
  state_->peers.erase(it);
  state_->Forget(peer);
}

void EnetServerTransport::Abandon(PeerId peer) {
  auto it = state_->peers.find(peer);
  if (it == state_->peers.end()) return;
  ENetPeer* target = it->second;
  target->data = nullptr;
  state_->peers.erase(it);
  // Told once, unacknowledged, and reset: the slot is free on return.
  enet_peer_disconnect_now(target, 0);
  state_->Forget(peer);
}

void EnetServerTransport::Poll(std::vector<TransportEvent>& out) {
  // Each pass of ENet over the socket walks every peer slot twice (sending, then acknowledging),
  // which costs far more than a datagram once thousands are connected: a poll makes one such
  // pass, which sends what the server queued since the last poll and reads a bounded batch, and
  // takes the events of that batch without touching the socket again. Under a burst the first
  // messages are relayed while the rest still wait in the socket, not after all of it was read.
  ENetHost* host = state_->host;
  // Events left over from the last batch are handed out without a pass: what the server queued
  // meanwhile goes out first.
  if (state_->queued && !enet_list_empty(&host->dispatchQueue)) enet_host_flush(host);
  state_->queued = false;
  // Passes are paced: under load each takes in a batch that arrived meanwhile instead of one
  // walk of every peer for each few datagrams. A pass that read all it may, or a batch not yet
  // handed out, means more waits: the next pass comes at once.
  const bool behind = !enet_list_empty(&host->dispatchQueue) || state_->readLast >= kDatagramsPerPass;
  const auto now = std::chrono::steady_clock::now();
  if (paceMs_ > 0 && !behind) {
    const auto due = state_->passAt + std::chrono::milliseconds(paceMs_);
    if (now < due) std::this_thread::sleep_for(due - now);
  }
  state_->passAt = std::chrono::steady_clock::now();
  // A tenth of a second late at most, without a walk over every peer at each poll.
  if (const enet_uint32 at = enet_time_get(); ENET_TIME_DIFFERENCE(at, state_->cappedAt) >= 100) {
    state_->cappedAt = at;
    for (auto& [id, peer] : state_->peers) CapResends(*peer);
  }
  const enet_uint32 read0 = host->totalReceivedPackets;
  tServicing = state_.get();
  ENetEvent event;
  std::size_t taken = 0;
  // ENet stops reading at a connection's start or end: another pass reads on after one.
  bool readOn = false;
  for (int got = enet_host_service(host, &event, static_cast<enet_uint32>(waitMs_)); got > 0;
       got = taken >= kPollBatch ? 0 : readOn ? enet_host_service(host, &event, 0) : enet_host_check_events(host, &event)) {
    ++taken;
    readOn = event.type == ENET_EVENT_TYPE_CONNECT || event.type == ENET_EVENT_TYPE_DISCONNECT;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = state_->next++;
        state_->peers[id] = event.peer;
        // ENet's own throttle drops streams whenever a round trip runs long, even on an idle
        // link; our queue bounds decide what a slow peer loses instead.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        enet_peer_ping_interval(event.peer, PingInterval(id));
        HoldLossyLink(event.peer);
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        out.push_back({TransportEvent::Kind::Connected, id, Channel::Reliable, {}, HostOf(event.peer->address)});
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
        if (id != 0) {
          out.push_back({TransportEvent::Kind::Received, id, ChannelOf(event.channelID),
                         Bytes(event.packet->data, event.packet->data + event.packet->dataLength), {}});
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
        event.peer->data = nullptr;
        if (id != 0 && state_->peers.erase(id)) {
          state_->Forget(id);
          out.push_back({TransportEvent::Kind::Disconnected, id, Channel::Reliable, {}, {}});
        }
        break;
      }
      default: break;
    }
  }
  tServicing = nullptr;
  state_->MuteAnswers();
  state_->readLast = host->totalReceivedPackets - read0;
  const auto after = std::chrono::steady_clock::now();
  state_->LetLeaversGo(after);
  state_->CloseStaleHandshakes(after);
  state_->Report(after);
  // Peers whose reliable traffic overflowed are cut now, outside of any send.
  std::vector<PeerId> overflowed;
  overflowed.swap(state_->overflowed);
  for (PeerId id : overflowed) {
    auto it = state_->peers.find(id);
    if (it == state_->peers.end()) continue;
    ENetPeer* peer = it->second;
    peer->data = nullptr;
    state_->peers.erase(it);
    enet_peer_reset(peer);
    state_->Forget(id);
    out.push_back({TransportEvent::Kind::Disconnected, id, Channel::Reliable, {}, {}});
  }
}

struct EnetClientTransport::State {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool failed = false;
  std::uint32_t heardPackets = 0;
  // On ENet's clock, the one its own time-outs run on.
  enet_uint32 heardAt = 0;
  enet_uint32 polledAt = 0;
};

EnetClientTransport::EnetClientTransport() : state_(std::make_unique<State>()) {
  InitialiseOnce();
  state_->host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (state_->host) state_->host->maximumPacketSize = RoomLimits::kWireBytes;
}

EnetClientTransport::~EnetClientTransport() {
  Disconnect();
  if (state_->host) enet_host_destroy(state_->host);
}

bool EnetClientTransport::Connect(const std::string& address) {
  Disconnect();
  std::string host;
  int port = 0;
  ENetAddress target{};
  if (!state_->host || !SplitAddress(address, host, port) || !ResolveAddress(host, port, target)) return false;
  state_->peer = enet_host_connect(state_->host, &target, kChannelCount, 0);
  return state_->peer != nullptr;
}

void EnetClientTransport::Send(Channel channel, const Bytes& data) {
  if (!state_->peer || state_->peer->state != ENET_PEER_STATE_CONNECTED) return;
  enet_peer_send(state_->peer, static_cast<enet_uint8>(channel), MakePacket(channel, data));
}

void EnetClientTransport::Disconnect() {
  if (!state_->peer) return;
  enet_peer_disconnect_now(state_->peer, 0);
  enet_host_flush(state_->host);
  state_->peer = nullptr;
}

void EnetClientTransport::Poll(std::vector<TransportEvent>& out) {
  if (!state_->host) return;
  const enet_uint32 now = enet_time_get();
  // Silence counts only while this side polls: a long frame is not the server's fault.
  if (ENET_TIME_DIFFERENCE(now, state_->polledAt) > 1000) state_->heardAt = now;
  state_->polledAt = now;
  if (state_->peer) CapResends(*state_->peer);
  ENetEvent event;
  while (enet_host_service(state_->host, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        HoldLossyLink(event.peer);
        out.push_back({TransportEvent::Kind::Connected, 0, Channel::Reliable, {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        out.push_back({TransportEvent::Kind::Received, 0, ChannelOf(event.channelID),
                       Bytes(event.packet->data, event.packet->data + event.packet->dataLength)});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer == state_->peer) {
          state_->peer = nullptr;
          out.push_back({TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}});
        }
        break;
      default: break;
    }
  }
  if (state_->host->totalReceivedPackets != state_->heardPackets) {
    state_->heardPackets = state_->host->totalReceivedPackets;
    state_->heardAt = now;
  }
  // ENet waits kPeerTimeoutMs for an acknowledgement; a connected server keeps pinging, so
  // seconds without any datagram mean it is gone.
  if (state_->peer && state_->peer->state == ENET_PEER_STATE_CONNECTED &&
      ENET_TIME_DIFFERENCE(now, state_->heardAt) > static_cast<enet_uint32>(kSilenceMs)) {
    enet_peer_reset(state_->peer);
    state_->peer = nullptr;
    out.push_back({TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}, {}});
  }
  enet_host_flush(state_->host);
}

struct EnetClientHost::State {
  struct Endpoint {
    ENetPeer* peer = nullptr;
    std::vector<TransportEvent> inbox;
  };
  ~State() {
    if (host) enet_host_destroy(host);
  }
  ENetHost* host = nullptr;
  std::map<std::uintptr_t, Endpoint> endpoints;
  std::uintptr_t next = 1;
  // When the resend waits were last capped, on ENet's clock.
  enet_uint32 cappedAt = 0;
};

namespace {

// One peer of a shared host; the host's Service fills its queue.
class SharedClientTransport final : public ClientTransport {
 public:
  using State = EnetClientHost::State;
  explicit SharedClientTransport(std::shared_ptr<State> state) : state_(std::move(state)), id_(state_->next++) {
    state_->endpoints[id_];
  }
  ~SharedClientTransport() override {
    Disconnect();
    state_->endpoints.erase(id_);
  }

  bool Connect(const std::string& address) override {
    Disconnect();
    std::string host;
    int port = 0;
    ENetAddress target{};
    if (!SplitAddress(address, host, port) || !ResolveAddress(host, port, target)) return false;
    ENetPeer* peer = enet_host_connect(state_->host, &target, kChannelCount, 0);
    if (!peer) return false;
    enet_peer_ping_interval(peer, PingInterval(id_));
    peer->data = reinterpret_cast<void*>(id_);
    Self().peer = peer;
    return true;
  }
  void Send(Channel channel, const Bytes& data) override {
    ENetPeer* peer = Self().peer;
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return;
    enet_peer_send(peer, static_cast<enet_uint8>(channel), MakePacket(channel, data));
  }
  void Disconnect() override {
    ENetPeer* peer = Self().peer;
    if (!peer) return;
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, 0);
    Self().peer = nullptr;
  }
  void Poll(std::vector<TransportEvent>& out) override {
    auto& inbox = Self().inbox;
    for (auto& e : inbox) out.push_back(std::move(e));
    inbox.clear();
  }

 private:
  State::Endpoint& Self() { return state_->endpoints[id_]; }
  std::shared_ptr<State> state_;
  std::uintptr_t id_;
};

}  // namespace

EnetClientHost::EnetClientHost(std::shared_ptr<State> state) : state_(std::move(state)) {}
EnetClientHost::~EnetClientHost() = default;

std::shared_ptr<EnetClientHost> EnetClientHost::Create(std::size_t maxPeers) {
  InitialiseOnce();
  auto state = std::make_shared<State>();
  state->host = enet_host_create(nullptr, std::min<std::size_t>(maxPeers, ENET_PROTOCOL_MAXIMUM_PEER_ID), kChannelCount, 0, 0);
  if (!state->host) return nullptr;
  state->host->maximumPacketSize = RoomLimits::kWireBytes;
  SizeBuffers(state->host, maxPeers);
  return std::shared_ptr<EnetClientHost>(new EnetClientHost(std::move(state)));
}

std::unique_ptr<ClientTransport> EnetClientHost::NewClient() {
  return std::make_unique<SharedClientTransport>(state_);
}

void EnetClientHost::Service() {
  // As the server does: one pass over the socket, which sends what the endpoints queued, then
  // the events it brought; a connection's start or end stops ENet's reading, so one more pass.
  if (const enet_uint32 at = enet_time_get(); ENET_TIME_DIFFERENCE(at, state_->cappedAt) >= 100) {
    state_->cappedAt = at;
    for (auto& [id, endpoint] : state_->endpoints) {
      if (endpoint.peer) CapResends(*endpoint.peer);
    }
  }
  ENetEvent event;
  bool readOn = false;
  for (int got = enet_host_service(state_->host, &event, 0); got > 0;
       got = readOn ? enet_host_service(state_->host, &event, 0) : enet_host_check_events(state_->host, &event)) {
    readOn = event.type == ENET_EVENT_TYPE_CONNECT || event.type == ENET_EVENT_TYPE_DISCONNECT;
    const auto id = reinterpret_cast<std::uintptr_t>(event.peer->data);
    auto it = state_->endpoints.find(id);
    const bool known = id != 0 && it != state_->endpoints.end();
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        HoldLossyLink(event.peer);
        if (known) it->second.inbox.push_back({TransportEvent::Kind::Connected, 0, Channel::Reliable, {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (known) {
          it->second.inbox.push_back({TransportEvent::Kind::Received, 0, ChannelOf(event.channelID),
                                      Bytes(event.packet->data, event.packet->data + event.packet->dataLength)});
        }
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (known) {
          it->second.peer = nullptr;
          it->second.inbox.push_back({TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}});
        }
        break;
      default: break;
    }
  }
}

std::uint64_t EnetClientHost::BytesSent() const { return state_->host->totalSentData; }
std::uint64_t EnetClientHost::BytesReceived() const { return state_->host->totalReceivedData; }

}  // namespace rooms
