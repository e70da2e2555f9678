/*
 * Records what a room client reports, so that tests can check which notifications came and in what
 * order. Each callback adds one line to a shared list, and some also keep the typed values that
 * the line leaves out. The records only grow, apart from the room list, which is replaced; a test
 * that looks at one phase alone must clear them or compare counts and indexes.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/RoomClient.h"

namespace testing_rooms {

// Notes every notification of one room client, in order, as short lines.
class RecordingListener : public rooms::RoomListener {
 public:
  std::vector<std::string> lines;
  // The latest list only; the matching "list" line does not tell what was in it.
  std::vector<rooms::RoomInfo> lastList;
  // Failed creations and failed joins share this list in order of arrival; the lines tell which
  // kind each was.
  std::vector<rooms::RoomError> failures;
  // Runs in step with callSenders: entry i of both belongs to the same call, so clear them
  // together.
  std::vector<rooms::Arguments> calls;
  std::vector<int> callSenders;
  std::vector<int> loads;

  // Matches whole lines, not parts: "entered 2" is not found by "entered".
  bool Has(const std::string& line) const;
  int Count(const std::string& line) const;
  // Index of the first line, or -1.
  int IndexOf(const std::string& line) const;

  void OnConnectedToMaster() override { lines.push_back("connected"); }
  void OnDisconnected(rooms::DisconnectCause c) override {
    lines.push_back(std::string("disconnected ") + rooms::DisconnectCauseName(c));
  }
  void OnJoinedLobby() override { lines.push_back("lobby"); }
  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>& list) override {
    lastList = list;
    lines.push_back("list");
  }
  void OnJoinedRoom() override { lines.push_back("joined"); }
  void OnCreateRoomFailed(rooms::RoomError e, const std::string&) override {
    failures.push_back(e);
    lines.push_back("create failed");
  }
  void OnJoinRoomFailed(rooms::RoomError e, const std::string&) override {
    failures.push_back(e);
    lines.push_back("join failed");
  }
  void OnLeftRoom() override { lines.push_back("left room"); }
  void OnPlayerEntered(const rooms::RoomPlayer& p) override { lines.push_back("entered " + std::to_string(p.actor)); }
  void OnPlayerLeft(const rooms::RoomPlayer& p) override { lines.push_back("player left " + std::to_string(p.actor)); }
  void OnMasterChanged(const rooms::RoomPlayer& p) override { lines.push_back("master " + std::to_string(p.actor)); }
  void OnRoomPropertiesChanged(const rooms::PropertyTable& t) override;
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer& p, const rooms::PropertyTable& t) override;
  // The arguments are left out of the line and kept in calls. Call Fire on view 5 from actor 2
  // reads "call 5 Fire from 2".
  void OnCall(int sender, int view, const std::string& name, const rooms::Arguments& args) override {
    calls.push_back(args);
    callSenders.push_back(sender);
    lines.push_back("call " + std::to_string(view) + " " + name + " from " + std::to_string(sender));
  }
  void OnInstantiated(int owner, int view, const std::string& path, const rooms::Arguments&) override {
    lines.push_back("object " + std::to_string(view) + " " + path + " of " + std::to_string(owner));
  }
  void OnDestroyed(int view) override { lines.push_back("destroyed " + std::to_string(view)); }
  // Only the size of the data is noted, so 16 bytes on view 5 from actor 2 read "stream 5 from 2
  // 16"; the contents cannot be checked from here.
  void OnStream(int sender, int view, std::int32_t, const rooms::Bytes& data, double) override {
    lines.push_back("stream " + std::to_string(view) + " from " + std::to_string(sender) + " " +
                    std::to_string(data.size()));
  }
  void OnLoadLevel(int scene) override {
    loads.push_back(scene);
    lines.push_back("load " + std::to_string(scene));
  }
};

}  // namespace testing_rooms
