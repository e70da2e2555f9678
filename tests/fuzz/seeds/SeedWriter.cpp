// Writes the seed corpus of every fuzz target from what the game itself writes and sends:
// its stored records, its settings, a decal it encodes, a room session between two games and
// the server, and a backend session. Run from the source folder:
//   build/debug/tests/fuzz_seed_writer tests/fuzz/corpus tests/fuzz/dict
// The dictionary of each JSON reader is the grammar of dict/json.dict plus the member names
// its seeds hold.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <turbojpeg.h>

#include "content/CareerModeTemplates.h"
#include "content/ModeStoriesTemplates.h"
#include "content/StoreAndBadgeTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "frame/AppValuePlayerRecord.h"
#include "garage/DecalStates.h"
#include "multiplayer/PlayerData.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/ServiceBackendClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/World.h"
#include "platform/files/EmbeddedAssets.h"
#include "platform/files/Jpeg.h"
#include "platform/json/Json.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "servers/rooms/GameRoomPolicy.h"

namespace {

// Builds the inputs the fuzz targets start from, mostly by running the game's own writers and
// sessions and keeping what they produce. The producers hand their bytes to Put, which stores them
// as a seed file in the folder of the entry and gathers the JSON member names found in them. Two
// globals tie this together: root has to be set before the first Put, and keysOf is complete only
// after the last, which is why Dictionaries runs at the end. The room and backend sessions run
// client and server in one process and record the traffic between them.
std::filesystem::path root;
// By entry name. The sets drop repeated names and keep them sorted, so the dictionaries come out
// in a steady order.
std::map<std::string, std::set<std::string>> keysOf;

// Walks objects and arrays to any depth and takes names only, not values: {"a":[{"b":1}]} adds a
// and b.
void CollectKeys(const json::Value& value, std::set<std::string>& keys) {
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      keys.insert(key);
      CollectKeys(member, keys);
    }
  } else if (value.is_array()) {
    for (const auto& element : value) CollectKeys(element, keys);
  }
}

// The seed file gets `bytes` whole; `text` is cut down to the JSON part merely to find names.
// Bytes that do not parse as JSON add none, but are stored all the same.
void Put(const std::string& entry, const std::string& name, std::string_view bytes) {
  std::string_view text = bytes;
  if (entry == "BackendRequest") {
    // The operation stands outside the JSON body, so it is added by hand for the dictionary to
    // offer it.
    keysOf[entry].insert(std::string(text.substr(0, text.find('\n'))));
    // Skips the operation and ticket lines: in "Op\n$\n{}" the second newline is at 4, so 5
    // characters go and "{}" is left.
    text.remove_prefix(std::min(text.size(), text.find('\n', text.find('\n') + 1) + 1));
  } else if (entry == "BackendReply") {
    // The status byte BackendSession puts before the body.
    text.remove_prefix(1);
  }
  if (auto value = json::Parse(text)) CollectKeys(*value, keysOf[entry]);
  const auto folder = root / entry;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / ("seed-" + name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The framing of the room targets: a control byte, a u16 length, the message.
void Frame(std::string& out, std::uint8_t control, const rooms::Bytes& data) {
  // The length field has 16 bits, so a longer message is cut to 65535 bytes; header and data then
  // still agree.
  const std::size_t size = std::min<std::size_t>(data.size(), 0xFFFF);
  out.push_back(static_cast<char>(control));
  // Low byte first, as SplitMessages puts it together: 300 is 0x012C and goes out as 0x2C, 0x01.
  out.push_back(static_cast<char>(size & 0xFF));
  out.push_back(static_cast<char>(size >> 8));
  out.append(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
}

// ChannelOf reads 0 as Reliable, 1 as Sequenced and 2 as Unreliable; a seed keeps its channels
// only while the enumeration has these values.
std::uint8_t ChannelBits(rooms::Channel c) { return static_cast<std::uint8_t>(c); }

// Forwards to the in-process server side and notes what each client sent it and what it sent
// to the first client.
class RecordingServerTransport final : public rooms::ServerTransport {
 public:
  explicit RecordingServerTransport(std::unique_ptr<rooms::ServerTransport> inner) : inner_(std::move(inner)) {}
  void Send(rooms::PeerId peer, rooms::Channel channel, const rooms::Bytes& data) override {
    // The RoomClient target plays a single client, so one receiver is enough. Its control byte has
    // the channel in bits 0-1, hence no shift here.
    if (peer == firstPeer) Frame(toFirstClient, ChannelBits(channel), data);
    inner_->Send(peer, channel, data);
  }
  void Disconnect(rooms::PeerId peer) override { inner_->Disconnect(peer); }
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    // The caller's list may already hold events; only those this poll adds are to be recorded.
    const std::size_t before = out.size();
    inner_->Poll(out);
    for (std::size_t i = before; i < out.size(); ++i) {
      const rooms::TransportEvent& e = out[i];
      // 0 means nobody has connected yet. The first peer keeps the role for the whole session,
      // even after it leaves.
      if (e.kind == rooms::TransportEvent::Kind::Connected && firstPeer == 0) firstPeer = e.peer;
      if (e.kind != rooms::TransportEvent::Kind::Received) continue;
      // The RoomServer layout, peer in bits 0-1 and channel in bits 2-3: the second client on
      // channel 2 gives 1 | 2 << 2 = 9.
      const std::uint8_t peerBits = e.peer == firstPeer ? 0 : 1;
      Frame(fromClients, static_cast<std::uint8_t>(peerBits | (ChannelBits(e.channel) << 2)), e.data);
    }
  }
  rooms::PeerId firstPeer = 0;
  std::string fromClients;
  std::string toFirstClient;

 private:
  std::unique_ptr<rooms::ServerTransport> inner_;
};

void RoomSession() {
  auto clock = std::make_shared<engine::FakeClock>();
  auto net = rooms::InProcessNetwork::Create(*clock);
  RecordingServerTransport serverSide(net->Listen("rooms"));
  rooms::RoomServer server(serverSide, *clock);
  server.SetPolicy(servers::GameRoomPolicy());
  auto aSide = net->NewClient();
  auto bSide = net->NewClient();
  rooms::RoomClient a(*aSide, *clock);
  rooms::RoomClient b(*bSide, *clock);
  // The server updates after both clients, so its answer reaches a client in the next frame at the
  // earliest; a request therefore needs several frames to play out.
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      clock->Advance(0.05);
      a.Pump();
      b.Pump();
      server.Update();
    }
  };
  // Connects, and is stepped, before b so that it becomes firstPeer, whose incoming messages make
  // the RoomClient seed.
  a.Connect("rooms", "Ada", "ada-id", "1.0");
  step(3);
  b.Connect("rooms", "Bruno", "bruno-id", "1.0");
  step(3);
  a.JoinLobby();
  b.JoinLobby();
  step(3);
  rooms::CreateOptions options;
  options.maxPlayers = 4;
  options.password = "pw";
  options.properties = {{"rn", std::string("Ada's room")}, {"map", std::int32_t{1}}, {"mode", std::string("free")}};
  options.lobbyKeys = {"rn", "map", "mode"};
  a.CreateRoom(options);
  step(4);
  // The options give no name, so b has to join by the one a's room shows after the steps above.
  const std::string roomName = a.Room().name;
  b.JoinRoom(roomName, "pw");
  step(4);
  a.SetRoomProperties({{"time", 1.5f}});
  b.SetLocalPlayerProperties({{"pd", std::string(R"({"PlayerName":"Bruno"})")}, {"ready", true}});
  a.SetRoomOption(rooms::RoomOption::Open, 0);
  a.SetLobbyKeys({"rn", "map"});
  a.SetPassword("", true);
  a.Instantiate("Vehicles/Car", {std::int32_t{1}, 1.0f, 2.0f, 3.0f});
  step(3);
  a.Call(1001, "RPCSetName", rooms::CallTarget::AllBuffered, {std::string("Ada"), rooms::Bytes{1, 2, 3}});
  b.Call(2001, "RPCHorn", rooms::CallTarget::All, {true});
  a.SendStream(1001, rooms::Bytes(24, 7));
  a.SendVoice(rooms::Bytes(40, 3));
  a.LoadLevelForAll(3);
  step(3);
  a.LevelLoaded();
  b.LevelLoaded();
  a.Destroy(1001);
  step(3);
  b.LeaveRoom();
  step(3);
  a.LeaveRoom();
  step(3);
  Put("RoomServer", "session", serverSide.fromClients);
  Put("RoomClient", "session", serverSide.toFirstClient);
}

// A peer's handshake (mark, version, a key-exchange key), a sealed-looking message after it, a
// handshake answer to the client and a plain hello from a second peer.
void SealedSession() {
  std::string out;
  // Same framing as Frame, for text. There is no cut at 65535 bytes, so messages have to stay
  // below that.
  const auto message = [&out](unsigned char control, const std::string& data) {
    out += static_cast<char>(control);
    out += static_cast<char>(data.size() & 0xFF);
    out += static_cast<char>(data.size() >> 8);
    out += data;
  };
  std::string hello("\xF0\x01", 2);
  for (int i = 0; i < 32; ++i) hello += static_cast<char>(i);
  message(0x00, hello);
  message(0x00, std::string(28, '\0'));
  // Bit 0x40 makes SealedRoom hand the message to the client instead of the server.
  message(0x40, std::string("\xF0\x01", 2) + std::string(96, '\0'));
  // Bit 0x10 makes SealedRoom disconnect the current peer and connect a new one first. The text
  // after \x01 must not begin with a hex digit, or the escape would swallow it.
  message(0x10, "\x01plain hello");
  Put("SealedRoom", "handshake", out);
}

void BackendSession() {
  std::string error;
  std::shared_ptr<backend::BackendCore> core = backend::BackendCore::Open(":memory:", error);
  std::string liveTicket;
  int n = 0;
  engine::World world(std::make_shared<engine::FakeClock>());
  // The client's calls go straight to the in-memory core through this function, which stores
  // request and reply as a pair of seeds on the way.
  backend::ServiceBackendClient client(
      [&](const std::string& operation, const std::string& ticket, const std::string& body) {
        backend::CoreReply reply = core->Handle(operation, ticket, body);
        // The counter keeps two calls of the same operation in separate files.
        const std::string which = std::to_string(++n) + "-" + operation;
        // A live ticket means nothing to the store a later run opens, so "$" takes its place and
        // BackendRequest puts in its own account's ticket. A call without a ticket keeps the line
        // empty.
        Put("BackendRequest", which, operation + "\n" + (ticket.empty() ? "" : "$") + "\n" + body);
        // The status byte of the reply target: an index into its list of statuses.
        static constexpr int kStatuses[] = {200, 0, 400, 401, 403, 404, 429, 500, 502, 503};
        // The position becomes the byte, 200 giving 0 and 404 giving 5, so this list must keep the
        // order of the one in BackendReply.
        const auto known = std::find(std::begin(kStatuses), std::end(kStatuses), reply.status);
        std::string answer(1, static_cast<char>(known - std::begin(kStatuses)));
        Put("BackendReply", which, answer + reply.body);
        return reply;
      },
      false);
  client.SetTitleId("CPARK");
  client.LoginWithCustomID("player-one", "0123456789abcdef0123", true, {}, {});
  world.mainThread().Drain();
  client.UpdateUserTitleDisplayName("Ada", {}, {});
  client.UpdateUserData({{"PlayerData", R"({"ID":"x","name":"Ada"})"}, {"Gold", "120"}}, {}, {});
  client.GetUserData("", {}, {});
  world.mainThread().Drain();
  (void)liveTicket;
}

void Records() {
  const content::VehicleCatalogue& catalogue = content::BuiltInVehicleCatalogue();
  // A copy, as the shared catalogue is const and its first car is needed again below.
  VehicleDataset two = catalogue.saveVehicleDataset;
  if (two.VehicleData.size() > 2) two.VehicleData.resize(2);
  Put("CarCollection", "two-cars", json::Write(two));
  Put("Badges", "defaults", json::Write(content::DefaultAchievementDataset()));
  Put("CareerRecord", "defaults", json::Write(content::DefaultParkSystem()));
  // Two levels a story keep the seed small; the reader meets the same shapes.
  ModeStoriesController::ModeStories stories = content::DefaultModeStories();
  // By reference, or the cut would be made on copies and the seed would stay large.
  for (auto& story : stories.modeStoriesCategory) {
    if (story.modeRule.saveLevelDatas.size() > 2) story.modeRule.saveLevelDatas.resize(2);
  }
  Put("MissionRecord", "defaults", json::Write(stories));

  AppValuePlayerRecord::PlayerData own;
  own.ID = "6A1F2B3C";
  own.name = "Ada";
  own.DeviceID = "device-1";
  own.LoginActive = true;
  own.AvatarIndex = "3";
  // The PlayerData target reads its input as the player's own record, as a peer's and as decal
  // placements, so it gets a seed of each shape.
  Put("PlayerData", "own", json::Write(own));
  ::PlayerData peer;
  peer.PlayerName = "Bruno";
  if (!catalogue.saveVehicleDataset.VehicleData.empty()) peer.myVehicleData = catalogue.saveVehicleDataset.VehicleData.front();
  Put("PlayerData", "peer", json::Write(peer));
  DecalStates decals;
  decals.decalState.push_back({{0.1f, 0.5f, 1.0f}, {0, 90, 0}, 0.4f, 30, "Decal_1", {0xFF, 0xD8, 0xFF, 0xD9}});
  Put("PlayerData", "decals", json::Write(decals));
}

void Pictures() {
  for (const int size : {8, 16}) {
    files::RgbImage image;
    image.width = size;
    image.height = size;
    image.pixels.resize(static_cast<std::size_t>(size * size * 3));
    // The product wraps at 256 (i = 7 gives 259, stored as 3): varied pixels that are the same on
    // every run.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 37);
    if (auto jpeg = files::EncodeJpeg(image)) Put("DecalJpeg", std::to_string(size), *jpeg);
  }
  // A peer's picture need not come from this encoder: progressive and grey ones too.
  std::vector<unsigned char> pixels(16 * 16 * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 53);
  const struct {
    const char* name;
    int subsampling;
    int flags;
  } kinds[] = {{"progressive", TJSAMP_420, TJFLAG_PROGRESSIVE}, {"grey", TJSAMP_GRAY, 0}};
  for (const auto& kind : kinds) {
    tjhandle handle = tjInitCompress();
    // With a null buffer tjCompress2 allocates one itself. It belongs to this loop, so Put has to
    // store the bytes before tjFree releases them.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows, here 16 * 3 = 48 bytes; 75 is the JPEG quality.
    if (handle && tjCompress2(handle, pixels.data(), 16, 0, 16, TJPF_RGB, &out, &size, kind.subsampling, 75, kind.flags) == 0) {
      Put("DecalJpeg", kind.name, std::string_view(reinterpret_cast<const char*>(out), size));
    }
    tjFree(out);
    if (handle) tjDestroy(handle);
  }
}

void Texts() {
  if (auto settings = assets::Find("settings/game.json")) Put("Settings", "built-in", *settings);
  Put("Settings", "rooms", R"({"RoomServers": "eu=127.0.0.1:7420 us=10.0.0.2:7421", "PlayerName": "Ada"})");
  Put("Settings", "backend", R"({"BackendHost": "http://127.0.0.1:7430"})");
  for (const std::string_view path : assets::List("cities/")) {
    std::string name(path.substr(path.rfind('/') + 1));
    if (name == "ModeCity.txt") continue;  // the others hold every kind of cell in far fewer bytes
    if (auto text = assets::Find(path)) Put("CityLayout", name, *text);
  }
}

// The folder must exist and hold json.dict, as this program creates only the corpus folders.
void Dictionaries(const std::filesystem::path& folder) {
  std::stringstream grammar;
  grammar << std::ifstream(folder / "json.dict").rdbuf();
  for (const auto& [entry, keys] : keysOf) {
    // Without names a dictionary would hold nothing beyond the plain grammar, so none is written.
    if (keys.empty()) continue;
    std::ofstream out(folder / (entry + ".dict"));
    out << grammar.str() << "# member names\n";
    // Names are written unescaped, which the dictionary syntax takes as long as none holds a quote
    // or a backslash.
    for (const std::string& key : keys) out << '"' << key << "\"\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_seed_writer <corpus folder> <dictionary folder>\n";
    return 2;
  }
  root = argv[1];
  Records();
  Pictures();
  Texts();
  RoomSession();
  SealedSession();
  BackendSession();
  Dictionaries(argv[2]);
  return 0;
}
