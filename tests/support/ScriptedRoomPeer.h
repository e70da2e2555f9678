#pragma once
#include <memory>
#include <string>

#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomClient.h"
#include "tests/support/RoomTestPeer.h"

namespace testing_rooms {

// A bare room client playing another player against the game: it joins, publishes its
// record, makes objects, streams, calls and talks as a script says. Pump it once a frame.
class ScriptedRoomPeer {
 public:
  // An address with "#KEY" seals the connection; the ticket, when given, says who the peer is.
  ScriptedRoomPeer(rooms::InProcessNetwork& net, const engine::Clock& clock, const std::string& address,
                   const std::string& nickname, const std::string& gameMasterKey = {}, const std::string& ticket = {});
  ~ScriptedRoomPeer();

  rooms::RoomClient& client() { return *client_; }
  RecordingListener& events() { return events_; }
  int actor() const { return client_->LocalActor(); }

  // A scene the room loads for all counts as loaded at the next pump, unless holdLoads is set.
  void Pump();
  bool holdLoads = false;
  void Create(int maxPlayers = 4, rooms::PropertyTable properties = {});
  void Join(const std::string& room) { client_->JoinRoom(room, ""); }
  void Publish(const rooms::PropertyTable& properties) { client_->SetLocalPlayerProperties(properties); }
  void Instantiate(const std::string& path, const rooms::Arguments& pose) { client_->Instantiate(path, pose); }
  void Stream(int view, const rooms::Bytes& data) { client_->SendStream(view, data); }
  void Call(int view, const std::string& name, rooms::CallTarget target, const rooms::Arguments& args) {
    client_->Call(view, name, target, args);
  }
  void Voice(const rooms::Bytes& frame) { client_->SendVoice(frame); }
  // The view of this peer's newest object, 0 before any arrived.
  int LastObjectView() const { return lastView_; }

 private:
  class Objects;
  std::unique_ptr<rooms::ClientTransport> transport_;
  std::unique_ptr<rooms::RoomClient> client_;
  RecordingListener events_;
  std::unique_ptr<Objects> objects_;
  int lastView_ = 0;
  bool loadPending_ = false;
};

}  // namespace testing_rooms
