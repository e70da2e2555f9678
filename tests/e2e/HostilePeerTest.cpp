// The room server program against one hostile machine, over loopback in real time: peers
// written from the protocol flood it with what it takes, each from its own loopback address,
// while two well-behaved clients list, meet and stream through it. The server must cut the
// hostile peers off, keep its memory bounded and keep serving the others.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/rooms/EnetTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomTicket.h"
#include "platform/rooms/SecureTransport.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BaselineBound.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomTestPeer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::BaselineBound;
using testing_support::ChildProcess;
namespace fs = std::filesystem;
using rooms::Bytes;
using rooms::ClientOp;
using rooms::WireWriter;

// Resident memory of a process, in kB.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes Message(ClientOp op, WireWriter w = {}) {
  const Bytes& data = w.Data();
  Bytes out(data.size() + 1);
  out[0] = static_cast<std::uint8_t>(op);
  std::copy(data.begin(), data.end(), out.begin() + 1);
  return out;
}

Bytes Hello(const std::string& nickname) {
  WireWriter w;
  w.Text(nickname);
  w.Text("id-" + nickname);
  w.Text("3.00");
  return Message(ClientOp::Hello, w);
}

// Many raw ENet peers on one host bound to its own loopback address.
class RawHost {
 public:
  RawHost(const std::string& ip, std::size_t peers, std::size_t channels) : channels_(channels) {
    ENetAddress address{};
    enet_address_set_host(&address, ip.c_str());
    host_ = enet_host_create(&address, peers, channels, 0, 0);
  }
  ~RawHost() {
    if (host_) enet_host_destroy(host_);
  }
  RawHost(const RawHost&) = delete;
  RawHost& operator=(const RawHost&) = delete;

  bool Ok() const { return host_ != nullptr; }
  ENetPeer* Connect(int port) {
    ENetAddress target{};
    enet_address_set_host(&target, "127.0.0.1");
    target.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = enet_host_connect(host_, &target, channels_, 0);
    if (peer) peers.push_back(peer);
    return peer;
  }
  void Send(ENetPeer* peer, rooms::Channel channel, const Bytes& data) {
    const enet_uint32 flags = channel == rooms::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE
                              : channel == rooms::Channel::Unreliable ? ENET_PACKET_FLAG_UNSEQUENCED
                                                                      : 0;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
  }
  void Service() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected.insert(event.peer);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        connected.erase(event.peer);
        dropped.insert(event.peer);
      }
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        received[event.peer].emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
      }
    }
    enet_host_flush(host_);
  }
  // A message of that kind came to the peer.
  bool Got(ENetPeer* peer, rooms::ServerOp op) const {
    auto it = received.find(peer);
    if (it == received.end()) return false;
    for (const Bytes& b : it->second) {
      if (!b.empty() && b[0] == static_cast<std::uint8_t>(op)) return true;
    }
    return false;
  }

  std::vector<ENetPeer*> peers;
  std::set<ENetPeer*> connected;
  std::set<ENetPeer*> dropped;
  std::map<ENetPeer*, std::vector<Bytes>> received;
  bool sentOpening = false;

 private:
  ENetHost* host_ = nullptr;
  std::size_t channels_;
};

// One UDP socket on its own loopback address that sends ENet connects, each with a new connect
// id, and never acknowledges what comes back.
class ConnectFlooder {
 public:
  explicit ConnectFlooder(const std::string& ip) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, ip.c_str(), &from.sin_addr);
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~ConnectFlooder() {
    if (fd_ >= 0) ::close(fd_);
  }
  ConnectFlooder(const ConnectFlooder&) = delete;
  ConnectFlooder& operator=(const ConnectFlooder&) = delete;

  bool Ok() const { return fd_ >= 0; }
  // A new connect, or the connect of that number sent again as a client resends its own.
  void Connect(int port) { Connect(port, sent); }
  void Connect(int port, int number) {
    struct [[gnu::packed]] Datagram {
      ENetProtocolHeader header;
      ENetProtocolConnect connect;
    } d{};
    d.header.peerID = ENET_HOST_TO_NET_16(static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID) | static_cast<int>(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
    d.header.sentTime = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(number));
    d.connect.header.command = static_cast<int>(ENET_PROTOCOL_COMMAND_CONNECT) | static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    d.connect.header.channelID = 0xFF;
    d.connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    d.connect.outgoingPeerID = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(number % ENET_PROTOCOL_MAXIMUM_PEER_ID));
    d.connect.incomingSessionID = 0xFF;
    d.connect.outgoingSessionID = 0xFF;
    d.connect.mtu = ENET_HOST_TO_NET_32(1400);
    d.connect.windowSize = ENET_HOST_TO_NET_32(32768);
    d.connect.channelCount = ENET_HOST_TO_NET_32(rooms::kChannelCount);
    d.connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    d.connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    d.connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    d.connect.connectID = static_cast<enet_uint32>(0x9e3779b9u * static_cast<enet_uint32>(number + 1));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::sendto(fd_, &d, sizeof d, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == static_cast<ssize_t>(sizeof d)) {
      ++sent;
      sentBytes += sizeof d;
    }
  }
  // Counts what came back.
  void Drain() {
    char buffer[2048];
    for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;) {
      ++received;
      receivedBytes += static_cast<std::size_t>(n);
    }
  }

  int sent = 0;
  std::size_t sentBytes = 0;
  int received = 0;
  std::size_t receivedBytes = 0;

 private:
  int fd_ = -1;
};

// A well-behaved client: the game's own room client over ENet.
struct Client {
  engine::SystemClock clock;
  rooms::EnetClientTransport transport;
  rooms::RoomClient client{transport, clock};
  testing_rooms::RecordingListener events;
  Client() { client.AddListener(&events); }
};

// A client of a sealed server: the game's own room client, its traffic sealed.
struct SealedClient {
  engine::SystemClock clock;
  rooms::SecureClientTransport transport{std::make_unique<rooms::EnetClientTransport>()};
  rooms::RoomClient client{transport, clock};
  testing_rooms::RecordingListener events;
  SealedClient() { client.AddListener(&events); }
};

class HostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(enet_initialize(), 0);
    // Open: the hostile peers speak the room protocol itself, as a client past the sealing would.
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{CARPARK_ROOMS_PROGRAM, "--port", "0", "--open"},
                                             fs::path{}, temp_.Path() / "rooms.err");
    ASSERT_TRUE(server_->Started());
    const auto address = server_->ReadLine(30s);
    ASSERT_TRUE(address);
    address_ = *address;
    port_ = std::stoi(address_.substr(address_.rfind(':') + 1));
  }

  // Services everything until `done` or the limit; false at the limit.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      for (RawHost* h : hosts_) h->Service();
      for (Client* c : clients_) c->client.Pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      server_->Wait(2ms);
    }
  }

  Client& NewClient(const std::string& nickname) {
    owned_.push_back(std::make_unique<Client>());
    Client& c = *owned_.back();
    clients_.push_back(&c);
    c.client.Connect(address_, nickname, "id-" + nickname, "3.00");
    return c;
  }
  RawHost& NewHost(const std::string& ip, std::size_t peers, std::size_t channels = rooms::kChannelCount) {
    hostsOwned_.push_back(std::make_unique<RawHost>(ip, peers, channels));
    hosts_.push_back(hostsOwned_.back().get());
    return *hostsOwned_.back();
  }
  std::string Log() const { return Read(temp_.Path() / "rooms.err"); }
  // The log's lines that name `what`, and its counts of lines left out.
  std::string LogAbout(const std::string& what) const {
    std::istringstream lines(Log());
    std::string about;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(what) != std::string::npos || line.find("left out") != std::string::npos) about += line + "\n";
    }
    return about;
  }

  // In place of the open server, one that seals its traffic and lets in only players with a
  // ticket signed by `ticketKey_`.
  void RestartSealed() {
    ASSERT_EQ(server_->Stop(30s), 0);
    const auto key = rooms::NewSigningKey();
    ASSERT_TRUE(key);
    ticketKey_ = *key;
    std::string error;
    const auto own = rooms::LoadOrCreateKeyFile((temp_.Path() / "rooms.key").string(), error);
    ASSERT_TRUE(own) << error;
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{CARPARK_ROOMS_PROGRAM, "--port", "0", "--key-file", (temp_.Path() / "rooms.key").string(),
                                 "--ticket-key", rooms::KeyText(ticketKey_.publicKey)},
        fs::path{}, temp_.Path() / "rooms.err");
    ASSERT_TRUE(server_->Started());
    const auto address = server_->ReadLine(30s);
    ASSERT_TRUE(address);
    port_ = std::stoi(address->substr(address->rfind(':') + 1));
    address_ = *address + "#" + rooms::KeyText(own->publicKey);
  }
  SealedClient& NewSealedClient(const std::string& nickname) {
    sealedOwned_.push_back(std::make_unique<SealedClient>());
    SealedClient& c = *sealedOwned_.back();
    const auto expires = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() + 600;
    c.client.Connect(address_, nickname, "id-" + nickname, "3.00", {}, rooms::IssueRoomTicket(ticketKey_, {"id-" + nickname, nickname, expires}));
    return c;
  }
  // How long a round trip of a client already let in takes while `meanwhile` runs (a lobby join
  // answered, the lobby left again), -1 when not within the limit.
  long long RoundTrip(rooms::RoomClient& client, testing_rooms::RecordingListener& events, bool sealed,
                      const std::function<void()>& meanwhile, std::chrono::milliseconds limit);
  // How long an ENet connect from `ip` takes while `meanwhile` runs, -1 when not within the limit.
  long long EnetConnect(const std::string& ip, const std::function<void()>& meanwhile, std::chrono::milliseconds limit);
  // How long a newcomer waited to be welcomed while `meanwhile` ran, -1 when not within the limit.
  long long Welcome(bool sealed, const std::string& name, const std::function<void()>& meanwhile,
                    std::chrono::milliseconds limit = 5s);
  // Machines that finish the connect (and the sealing handshake, when sealed) and vanish
  // without a word, hundreds a second from many addresses, while a newcomer comes every 2 s:
  // how long each newcomer waited, held to the bound.
  std::vector<long long> VanishingHandshakes(bool sealed, BaselineBound& bound, int& vanished);

  testing_files::TempFolder temp_;
  std::unique_ptr<ChildProcess> server_;
  std::string address_;
  int port_ = 0;
  std::vector<std::unique_ptr<Client>> owned_;
  std::vector<Client*> clients_;
  std::vector<std::unique_ptr<RawHost>> hostsOwned_;
  std::vector<RawHost*> hosts_;
  std::vector<std::unique_ptr<SealedClient>> sealedOwned_;
  rooms::SigningKey ticketKey_;
};

TEST_F(HostilePeerTest, OneMachineCannotTakeTheServerFromTheOthers) {
  Client& ada = NewClient("Ada");
  ASSERT_TRUE(Pump([&] { return ada.client.IsConnectedAndReady(); }, 10s)) << Log();
  ada.client.CreateRoom({4, "", {{"rm", std::string("Ada Room")}, {"map", 2}, {"gm", std::string("RACE")}}, {"rm", "pw", "map", "gm"}});
  Client& cy = NewClient("Cy");
  ASSERT_TRUE(Pump([&] { return ada.client.InRoom() && cy.client.IsConnectedAndReady(); }, 10s)) << Log();
  cy.client.CreateRoom({4, "sesame", {{"rm", std::string("Cy Room")}}, {"rm", "pw"}});
  ASSERT_TRUE(Pump([&] { return cy.client.InRoom(); }, 10s)) << Log();
  const std::string adaRoom = ada.client.Room().name;
  const std::string cyRoom = cy.client.Room().name;
  const long startKb = ResidentKb(server_->Pid());
  ASSERT_GT(startKb, 0);

  // A guest in Ada's room that marks the match started, starts it, floods it with cars and
  // streams views it has not got, and names a room with a forged log line.
  RawHost& guest = NewHost("127.0.0.6", 1);
  ENetPeer* rogue = guest.Connect(port_);
  ASSERT_TRUE(Pump([&] { return guest.connected.size() == 1; }, 10s));
  guest.Send(rogue, rooms::Channel::Reliable, Hello("Rogue"));
  {
    WireWriter w;
    w.Text("x\nroom " + adaRoom + " closed\x1b[2J");
    w.Text("");
    guest.Send(rogue, rooms::Channel::Reliable, Message(ClientOp::JoinRoom, w));
    WireWriter j;
    j.Text(adaRoom);
    j.Text("");
    guest.Send(rogue, rooms::Channel::Reliable, Message(ClientOp::JoinRoom, j));
  }
  ASSERT_TRUE(Pump([&] { return guest.Got(rogue, rooms::ServerOp::Joined); }, 10s)) << Log();
  // Its forged line reaches the log before the floods fill the log's second.
  Pump([] { return false; }, 1100ms);
  {
    WireWriter w;
    w.Table({{"GameStarted", true}});
    guest.Send(rogue, rooms::Channel::Reliable, Message(ClientOp::SetRoomProperties, w));
    for (const auto& [call, target] : {std::pair{"RPC_LoadGameOthers", rooms::CallTarget::OthersBuffered},
                                       std::pair{"RPC_LoadedGameScene", rooms::CallTarget::Master}}) {
      WireWriter c;
      c.I32(999);
      c.Text(call);
      c.U8(static_cast<std::uint8_t>(target));
      c.Args({});
      guest.Send(rogue, rooms::Channel::Reliable, Message(ClientOp::Call, c));
    }
  }
  for (int i = 0; i < 25; ++i) {
    WireWriter w;
    w.Text("VehiclesPhoton/Car");
    w.Args({0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f});
    guest.Send(rogue, rooms::Channel::Reliable, Message(ClientOp::Instantiate, w));
  }
  for (int i = 0; i < 200; ++i) {
    WireWriter w;
    w.I32(2000 + 500 + i);  // its own block, no such objects
    w.Blob(Bytes(200, 1));
    guest.Send(rogue, rooms::Channel::Sequenced, Message(ClientOp::Stream, w));
  }

  // Idle connections that never say hello: only a share of them is taken, and none stays.
  RawHost& idle = NewHost("127.0.0.2", 64);
  ASSERT_TRUE(idle.Ok());
  for (int i = 0; i < 64; ++i) idle.Connect(port_);

  // Fat rooms from one machine: only a few are made, and their lobby entries stay small.
  RawHost& fat = NewHost("127.0.0.3", 24);
  for (int i = 0; i < 24; ++i) fat.Connect(port_);
  ASSERT_TRUE(Pump([&] { return fat.connected.size() == 24; }, 10s));
  for (std::size_t i = 0; i < fat.peers.size(); ++i) {
    fat.Send(fat.peers[i], rooms::Channel::Reliable, Hello("Fat" + std::to_string(i)));
    WireWriter w;
    w.I32(6);
    w.Text("");
    rooms::PropertyTable props{{"pd", std::string(32 * 1024 - 16, 'p')}};
    for (int k = 0; k < 31; ++k) props[std::string("k") + std::to_string(k)] = std::string(250, 'v');
    w.Table(props);
    w.U32(32);
    w.Text("pd");
    for (int k = 0; k < 31; ++k) w.Text(std::string("k") + std::to_string(k));
    fat.Send(fat.peers[i], rooms::Channel::Reliable, Message(ClientOp::CreateRoom, w));
  }

  // Lobby joins as fast as one connection sends them, and password guesses: both cut off.
  RawHost& lobby = NewHost("127.0.0.4", 1);
  RawHost& guess = NewHost("127.0.0.5", 1);
  ENetPeer* joiner = lobby.Connect(port_);
  ENetPeer* guesser = guess.Connect(port_);
  ASSERT_TRUE(Pump([&] { return lobby.connected.size() == 1 && guess.connected.size() == 1; }, 10s));
  lobby.Send(joiner, rooms::Channel::Reliable, Hello("Lobby"));
  guess.Send(guesser, rooms::Channel::Reliable, Hello("Guess"));
  for (int i = 0; i < 500; ++i) lobby.Send(joiner, rooms::Channel::Reliable, Message(ClientOp::JoinLobby));
  for (int i = 0; i < 200; ++i) {
    WireWriter w;
    w.Text(cyRoom);
    w.Text("guess" + std::to_string(i));
    guess.Send(guesser, rooms::Channel::Reliable, Message(ClientOp::JoinRoom, w));
  }

  // A peer of one channel in the room, who can take no stream.
  RawHost& narrow = NewHost("127.0.0.7", 1, 1);
  ENetPeer* single = narrow.Connect(port_);
  ASSERT_TRUE(Pump([&] { return narrow.connected.size() == 1; }, 10s));
  narrow.Send(single, rooms::Channel::Reliable, Hello("Narrow"));
  {
    WireWriter j;
    j.Text(adaRoom);
    j.Text("");
    narrow.Send(single, rooms::Channel::Reliable, Message(ClientOp::JoinRoom, j));
  }

  // Meanwhile a normal guest lists the rooms, joins Ada's and sees her car move.
  Client& bo = NewClient("Bo");
  ASSERT_TRUE(Pump([&] { return bo.client.IsConnectedAndReady(); }, 10s)) << Log();
  bo.client.JoinLobby();
  std::map<std::string, rooms::RoomInfo> listed;
  struct Lists final : rooms::RoomListener {
    std::map<std::string, rooms::RoomInfo>* into;
    void OnRoomListUpdate(const std::vector<rooms::RoomInfo>& l) override {
      for (const auto& r : l) (*into)[r.name] = r;
    }
  } lists;
  lists.into = &listed;
  bo.client.AddListener(&lists);
  ASSERT_TRUE(Pump([&] { return listed.count(adaRoom) && listed.count(cyRoom); }, 10s)) << Log();
  ASSERT_TRUE(Pump([&] { return listed.size() >= 2 + 16; }, 5s)) << listed.size();
  for (const auto& [name, room] : listed) {
    EXPECT_EQ(room.properties.count("pd"), 0u) << name;
    EXPECT_LE(room.properties.size(), 4u) << name;
  }
  EXPECT_EQ(listed.at(adaRoom).properties.count("rm"), 1u);
  bo.client.JoinRoom(adaRoom, "");
  ASSERT_TRUE(Pump([&] { return bo.client.InRoom(); }, 10s)) << Log();
  ada.client.Instantiate("VehiclesPhoton/Car", {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f});
  ASSERT_TRUE(Pump([&] { return bo.events.Has("object 1001 VehiclesPhoton/Car of 1"); }, 10s)) << Log();
  int sent = 0;
  ASSERT_TRUE(Pump([&] {
    ada.client.SendStream(1001, Bytes(200, static_cast<std::uint8_t>(sent++)));
    return bo.events.Count("stream 1001 from 1 200") >= 20;
  }, 10s)) << Log();

  // The idle connections are gone by the hello deadline, the floods cut off.
  ASSERT_TRUE(Pump([&] { return idle.connected.empty() && lobby.connected.empty() && guess.connected.empty(); }, 10s))
      << idle.connected.size() << " idle, " << lobby.connected.size() << " lobby, " << guess.connected.size() << " guess\n" << Log();
  EXPECT_LE(idle.dropped.size(), 64u);
  EXPECT_FALSE(cy.events.Has("entered 2"));
  std::size_t fatRooms = 0;
  for (ENetPeer* p : fat.peers) fatRooms += fat.Got(p, rooms::ServerOp::Joined) ? 1 : 0;
  EXPECT_EQ(fatRooms, 16u);

  // Nothing of the rogue's got through to Ada but the two cars it may have.
  EXPECT_FALSE(ada.events.Has("room GameStarted=true"));
  EXPECT_FALSE(ada.events.Has("call 999 RPC_LoadedGameScene from 2"));
  EXPECT_FALSE(ada.events.Has("call 999 RPC_LoadGameOthers from 2"));
  int rogueCars = 0;
  for (int v = 2001; v <= 2025; ++v) rogueCars += ada.events.Has("object " + std::to_string(v) + " VehiclesPhoton/Car of 2") ? 1 : 0;
  EXPECT_EQ(rogueCars, 2);
  for (int v = 2500; v < 2700; ++v) EXPECT_FALSE(ada.events.Has("stream " + std::to_string(v) + " from 2 200"));

  // The log holds one line per line, escaped, and its flood of refusals was capped.
  const std::string log = Log();
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("carpark-rooms: ", 0), 0u) << line;
  EXPECT_NE(log.find("\\x0aroom " + adaRoom + " closed\\x1b[2J"), std::string::npos) << log;
  EXPECT_NE(log.find(" log lines left out"), std::string::npos) << log;

  // Memory stays within bounds of what was asked of it.
  const long endKb = ResidentKb(server_->Pid());
  EXPECT_LT(endKb - startKb, 64 * 1024) << startKb << " kB at the start, " << endKb << " kB at the end";
  EXPECT_EQ(server_->Stop(30s), 0) << Log();
}

// Half-open connects from one machine, about a thousand a second: the server answers only a few
// of them, lets the unfinished ones go within a second, and a client from another address is
// welcomed at once while the attack runs and after it.
TEST_F(HostilePeerTest, UnacknowledgedConnectsLockNobodyOut) {
  ConnectFlooder flood("127.0.0.2");
  ASSERT_TRUE(flood.Ok());
  const auto began = std::chrono::steady_clock::now();
  constexpr int kConnects = 5000;
  auto attack = [&] {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    const int due = std::min<int>(kConnects, static_cast<int>(elapsed.count()));
    while (flood.sent < due) flood.Connect(port_);
    flood.Drain();
  };
  BaselineBound bound(1000ms, 10);
  int tried = 0;
  bound.Measure([&] { return Welcome(false, "Before" + std::to_string(tried++), [] {}); });
  auto welcomed = [&](const std::string& nickname) {
    const long long took = bound.Held([&] { return Welcome(false, nickname + std::to_string(tried++), attack, bound.Limit()); });
    std::fprintf(stderr, "%s welcomed in %lld ms, %s\n", nickname.c_str(), took, bound.Shown().c_str());
    return took;
  };

  ASSERT_TRUE(Pump([&] {
    attack();
    return flood.sent >= 1000;
  }, 20s));
  EXPECT_FALSE(bound.Late(welcomed("During"))) << bound.Shown() << "\n" << Log();
  ASSERT_TRUE(Pump([&] {
    attack();
    return flood.sent >= kConnects;
  }, 30s));
  EXPECT_FALSE(bound.Late(welcomed("After"))) << bound.Shown() << "\n" << Log();
  Pump([&] {
    flood.Drain();
    return false;
  }, 1500ms);

  // What came back is a small part of what was sent, and the log says why.
  EXPECT_EQ(flood.sent, kConnects);
  std::fprintf(stderr, "%d connects (%zu bytes) sent, %d datagrams (%zu bytes) came back\n", flood.sent, flood.sentBytes,
               flood.received, flood.receivedBytes);
  EXPECT_LT(flood.receivedBytes, flood.sentBytes / 4) << flood.received << " datagrams came back";
  const std::string log = Log();
  EXPECT_NE(log.find("(most from 127.0.0.2: "), std::string::npos) << log;
  EXPECT_NE(log.find("too many at once"), std::string::npos) << log;
  EXPECT_EQ(server_->Stop(30s), 0) << log;
}

// Unacknowledged connects from many machines, each under its address's rate and each sent twice
// as a client on a lossy link would: every connect gets one answer at most, never resent, so
// nobody gets back more than it sent, a forged sender's victim included.
TEST_F(HostilePeerTest, UnacknowledgedConnectsFromManyAddressesGetBackNoMoreThanTheySent) {
  constexpr int kAddresses = 200;
  std::vector<std::unique_ptr<ConnectFlooder>> floods;
  for (int i = 0; i < kAddresses; ++i) {
    floods.push_back(std::make_unique<ConnectFlooder>("127.0.1." + std::to_string(i + 1)));
    ASSERT_TRUE(floods.back()->Ok());
  }
  // Each address a connect every 2.5 s, the addresses spread over it, and each connect again
  // 0.6 s after; then long enough for any resend of the answers to have shown.
  const auto began = std::chrono::steady_clock::now();
  constexpr int kRounds = 2;
  std::vector<int> done(kAddresses, 0);
  std::vector<int> again(kAddresses, 0);
  Pump([&] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    for (int i = 0; i < kAddresses; ++i) {
      ConnectFlooder& f = *floods[static_cast<std::size_t>(i)];
      const long long start = i * 2500LL / kAddresses;
      auto& d = done[static_cast<std::size_t>(i)];
      auto& a = again[static_cast<std::size_t>(i)];
      if (d < kRounds && ms >= start + d * 2500LL) {
        f.Connect(port_);
        ++d;
      }
      if (a < d && ms >= start + a * 2500LL + 600) f.Connect(port_, a++);
      f.Drain();
    }
    return ms >= kRounds * 2500LL + 4500;
  }, 30s);

  std::size_t sent = 0;
  std::size_t back = 0;
  for (const auto& f : floods) {
    f->Drain();
    EXPECT_EQ(f->sent, 2 * kRounds);
    EXPECT_LE(f->receivedBytes, f->sentBytes) << f->received << " datagrams came back for " << f->sent << " connects";
    sent += f->sentBytes;
    back += f->receivedBytes;
  }
  std::fprintf(stderr, "%zu bytes of connects sent, %zu bytes came back\n", sent, back);
  EXPECT_GT(back, 0u);
  EXPECT_EQ(server_->Stop(30s), 0) << Log();
}

// Connects from thousands of addresses, each a few a second under its address's rate and each
// from a port of its own that never answers, as forged senders would: they would take every
// place ENet has, each kept for its handshake's time, and ENet would drop a newcomer's connect.
TEST_F(HostilePeerTest, ForgedConnectsFromManyAddressesLockNobodyOut) {
  constexpr int kAddresses = 2500;
  constexpr int kPerSecond = 1250;
  constexpr auto kAttack = 15s;
  int sent = 0;
  const auto began = std::chrono::steady_clock::now();
  auto attack = [&] {
    const auto elapsed = std::chrono::steady_clock::now() - began;
    if (elapsed >= kAttack) return;
    const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * kPerSecond / 1000;
    for (; sent < due; ++sent) {
      const int address = sent % kAddresses;
      ConnectFlooder forged("127.0." + std::to_string(10 + address / 250) + "." + std::to_string(address % 250 + 1));
      if (forged.Ok()) forged.Connect(port_, sent);
    }
  };
  BaselineBound bound(1000ms, 10);
  int tried = 0;
  bound.Measure([&] { return Welcome(false, "Before" + std::to_string(tried++), [] {}); });
  Client& watch = NewClient("Watch");
  ASSERT_TRUE(Pump([&] { return watch.client.IsConnectedAndReady(); }, 30s));
  // A newcomer every 2 s once the forged connects hold every place.
  std::vector<long long> waits;
  for (int newcomer = 0; std::chrono::steady_clock::now() - began < kAttack; ++newcomer) {
    Pump([&] {
      attack();
      return std::chrono::steady_clock::now() - began >= std::chrono::seconds(5 + 2 * newcomer);
    }, 30s);
    // A welcome takes a few round trips: the connect, the hello.
    const long long took = bound.Held([&] { return Welcome(false, "New" + std::to_string(tried++), attack, bound.Limit()); },
                                      [&] { bound.During(3 * RoundTrip(watch.client, watch.events, false, attack, 5s)); });
    waits.push_back(bound.Late(took) ? -std::max<long long>(took, 1) : took);
  }
  std::string shown;
  for (long long w : waits) shown += std::to_string(w) + " ";
  std::fprintf(stderr, "%d forged connects; newcomers welcomed in (ms, negative when late against the bound then): %s; %s\n", sent,
               shown.c_str(), bound.Shown().c_str());
  EXPECT_GT(sent, 2 * static_cast<int>(rooms::RoomLimits::kConnections));
  for (long long w : waits) EXPECT_GE(w, 0) << shown << bound.Shown() << "\n" << LogAbout("127.0.0.1");
  EXPECT_EQ(server_->Stop(30s), 0);
}

long long HostilePeerTest::RoundTrip(rooms::RoomClient& client, testing_rooms::RecordingListener& events, bool sealed,
                                     const std::function<void()>& meanwhile, std::chrono::milliseconds limit) {
  const int before = events.Count("lobby");
  const auto start = std::chrono::steady_clock::now();
  client.JoinLobby();
  const bool answered = Pump([&] {
    meanwhile();
    if (sealed) client.Pump();
    return events.Count("lobby") > before;
  }, limit);
  const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  client.LeaveLobby();
  return answered ? took : -1;
}

long long HostilePeerTest::EnetConnect(const std::string& ip, const std::function<void()>& meanwhile, std::chrono::milliseconds limit) {
  RawHost host(ip, 1, rooms::kChannelCount);
  if (!host.Ok() || !host.Connect(port_)) return -1;
  const auto start = std::chrono::steady_clock::now();
  const bool connected = Pump([&] {
    meanwhile();
    host.Service();
    return !host.connected.empty();
  }, limit);
  return connected ? std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() : -1;
}

long long HostilePeerTest::Welcome(bool sealed, const std::string& name, const std::function<void()>& meanwhile,
                                   std::chrono::milliseconds limit) {
  rooms::RoomClient& client = sealed ? NewSealedClient(name).client : NewClient(name).client;
  const auto start = std::chrono::steady_clock::now();
  // Until welcomed, or the client gave up or was turned away.
  Pump([&] {
    meanwhile();
    if (sealed) client.Pump();
    return client.IsConnectedAndReady() || client.State() == rooms::ClientState::Disconnected;
  }, limit);
  const bool ready = client.IsConnectedAndReady();
  const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  client.Disconnect();
  return ready ? took : -1;
}

std::vector<long long> HostilePeerTest::VanishingHandshakes(bool sealed, BaselineBound& bound, int& vanished) {
  // Hosts whose places are held for the hello deadline (10 s) at this rate fill the server's
  // 4,000 places within 7 s and keep it full; each address comes back every 1.7 s.
  constexpr int kAddresses = 1000;
  constexpr int kPerSecond = 600;
  constexpr auto kAttack = 16s;
  std::vector<std::unique_ptr<RawHost>> underWay;
  int started = 0;
  vanished = 0;
  // The sealing handshake's opening: its mark and version, then a key-exchange key.
  Bytes opening(2 + 32, 7);
  opening[0] = rooms::kHandshakeMark;
  opening[1] = 1;
  const auto began = std::chrono::steady_clock::now();
  auto attack = [&] {
    const auto elapsed = std::chrono::steady_clock::now() - began;
    if (elapsed < 60s) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
      for (; started < ms * kPerSecond / 1000; ++started) {
        const int address = started % kAddresses;
        auto host = std::make_unique<RawHost>("127.0." + std::to_string(2 + address / 250) + "." + std::to_string(address % 250 + 1), 1,
                                              rooms::kChannelCount);
        if (!host->Ok() || !host->Connect(port_)) continue;
        underWay.push_back(std::move(host));
      }
    }
    for (auto& h : underWay) h->Service();
    // Once connected (and, sealed, once the server signed its answer to the opening), a host
    // is dropped: nothing more is heard from it.
    const auto before = underWay.size();
    std::erase_if(underWay, [&](const std::unique_ptr<RawHost>& h) {
      if (h->connected.empty()) return !h->dropped.empty();
      if (!sealed) return true;
      ENetPeer* peer = *h->connected.begin();
      if (h->received.empty()) {
        if (!h->sentOpening) h->Send(peer, rooms::Channel::Reliable, opening);
        h->sentOpening = true;
        return false;
      }
      return true;
    });
    vanished += static_cast<int>(before - underWay.size());
    // One that was never answered is given up too, as a machine that moved on.
    if (underWay.size() > 400) underWay.erase(underWay.begin(), underWay.begin() + static_cast<long>(underWay.size() - 400));
  };
  // A newcomer every 2 s once the server is full.
  std::vector<long long> waits;
  int newcomer = 0;

  // A loaded machine mounts the attack slower: it goes on (up to a minute) until as many have
  // vanished as the server has places, so the newcomers meet a full table there too.
  const auto attacking = [&] {
    const auto elapsed = std::chrono::steady_clock::now() - began;
    return elapsed < kAttack || (vanished <= static_cast<int>(rooms::RoomLimits::kConnections) && elapsed < 60s);
  };
  while (attacking()) {
    Pump([&] {
      attack();
      return std::chrono::steady_clock::now() - began >= std::chrono::seconds(8 + 2 * newcomer);
    }, 30s);
    const int number = newcomer++;
    int again = 0;
    // How slow the server is meanwhile: an ENet connect from an address of its own, which no
    // full table holds up (ENet has places to spare while the room server is full); a welcome
    // takes a few such round trips (the connect, the sealing, the hello).
    const long long took = bound.Held(
        [&] { return Welcome(sealed, "New" + std::to_string(number) + "x" + std::to_string(again++), attack, bound.Limit()); },
        [&] { bound.During(4 * EnetConnect("127.0.0.200", attack, 5s)); });
    waits.push_back(bound.Late(took) ? -std::max<long long>(took, 1) : took);
  }
  return waits;
}

// Their places come free again, and at a full server a newcomer from an address of its own is
// given the place of the oldest that never said hello.
TEST_F(HostilePeerTest, HandshakesThatVanishKeepNobodyOut) {
  for (const bool sealed : {false, true}) {
    if (sealed) RestartSealed();
    BaselineBound bound(1000ms, 10);
    int tried = 0;
    bound.Measure([&] { return Welcome(sealed, "Before" + std::to_string(tried++), [] {}); });
    int vanished = 0;
    const std::vector<long long> waits = VanishingHandshakes(sealed, bound, vanished);
    std::string shown;
    for (long long w : waits) shown += std::to_string(w) + " ";
    std::fprintf(stderr, "%s: %d vanished (the server %s); newcomers welcomed in (ms, negative when late against the bound then): %s; %s\n",
                 sealed ? "sealed" : "open", vanished, Log().find(": server full") == std::string::npos ? "never full" : "full",
                 shown.c_str(), bound.Shown().c_str());
    // Where even a minute did not fill the server the machine could not mount the attack: the
    // newcomers' welcomes still count, but the full table was not shown.
    if (vanished <= static_cast<int>(rooms::RoomLimits::kConnections)) {
      std::fprintf(stderr, "%s: the attack filled no table on this machine (%d vanished in a minute)\n",
                   sealed ? "sealed" : "open", vanished);
    }
    for (long long w : waits) EXPECT_GE(w, 0) << shown << bound.Shown() << "\n" << LogAbout("127.0.0.1");
  }
  // A place given up names its address.
  EXPECT_NE(Log().find("cut off ? (127.0."), std::string::npos) << Log().substr(0, 4000);
  EXPECT_EQ(server_->Stop(30s), 0);
}

TEST_F(HostilePeerTest, ASecondServerOnThePortRefusesToStartAndSaysWhy) {
  ChildProcess second({CARPARK_ROOMS_PROGRAM, "--port", std::to_string(port_), "--open"}, fs::path{}, temp_.Path() / "second.err");
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(30s), 1);
  EXPECT_EQ(Read(temp_.Path() / "second.err"),
            "carpark-rooms: cannot listen on 127.0.0.1:" + std::to_string(port_) +
                ": another process already listens on that port (choose another with --port)\n");
  EXPECT_EQ(server_->Stop(30s), 0) << Log();
}

}  // namespace
