/*
 * Drives a real RoomClient over a sealed in-process transport as a scripted player. Two listeners
 * hear the client: events_ records for the test, while Objects updates the peer's own state, which
 * Pump and LastObjectView then use.
 */
#include "tests/support/ScriptedRoomPeer.h"

#include "platform/rooms/SecureTransport.h"

namespace testing_rooms {

class ScriptedRoomPeer::Objects final : public rooms::RoomListener {
 public:
  explicit Objects(ScriptedRoomPeer& peer) : peer_(peer) {}
  // Other players' objects are announced here too; without the owner check they would replace this
  // peer's newest view.
  void OnInstantiated(int owner, int view, const std::string&, const rooms::Arguments&) override {
    if (owner == peer_.actor()) peer_.lastView_ = view;
  }
  void OnLoadLevel(int) override { peer_.loadPending_ = true; }

 private:
  ScriptedRoomPeer& peer_;
};

// Both listeners are added before Connect so that no notification is missed.
ScriptedRoomPeer::ScriptedRoomPeer(rooms::InProcessNetwork& net, const engine::Clock& clock, const std::string& address,
                                   const std::string& nickname, const std::string& gameMasterKey, const std::string& ticket)
    : transport_(std::make_unique<rooms::SecureClientTransport>(net.NewClient())),
      client_(std::make_unique<rooms::RoomClient>(*transport_, clock)) {
  objects_ = std::make_unique<Objects>(*this);
  client_->AddListener(&events_);
  client_->AddListener(objects_.get());
  client_->Connect(address, nickname, "id-" + nickname, "3.00", gameMasterKey, ticket);
}

// Both listeners are destroyed before client_, being declared after it, so they are taken off
// first and the client never holds a dangling pointer.
ScriptedRoomPeer::~ScriptedRoomPeer() {
  client_->RemoveListener(objects_.get());
  client_->RemoveListener(&events_);
}

void ScriptedRoomPeer::Pump() {
  client_->Pump();
  if (loadPending_ && !holdLoads) {
    // Cleared before the call, so a new load announced during LevelLoaded stays pending for the
    // next pump. While holdLoads is set the flag simply waits.
    loadPending_ = false;
    client_->LevelLoaded();
  }
}

void ScriptedRoomPeer::Create(int maxPlayers, rooms::PropertyTable properties) {
  rooms::CreateOptions options;
  options.maxPlayers = maxPlayers;
  options.properties = std::move(properties);
  options.lobbyKeys = {"rm", "pw", "map", "gm"};
  client_->CreateRoom(options);
}

}  // namespace testing_rooms
