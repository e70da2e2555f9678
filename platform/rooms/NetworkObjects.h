#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"

namespace rooms {

// A component of a networked object that carries its state: the owner's copy writes it, the
// others read it with the local time of its arrival.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual Bytes WriteStream() = 0;
  virtual void ReadStream(int sender, const Bytes& data, double arrival) = 0;
};

// Mirrors the room's networked objects in the world. An object made through Instantiate
// appears on every client (its maker's included) as a copy of the template at that path,
// carrying a NetworkView with the object's number and owner; it goes when its owner destroys
// it, leaves, or this client leaves the room. Only templates under the allowed folders are
// made, and only at finite poses. Every sendInterval the owner's copies send their state.
class NetworkObjects : public engine::Component, private RoomListener {
 public:
  static inline engine::Ref<NetworkObjects> Instance;

  std::vector<std::string> allowedFolders;
  double sendInterval = 0.1;

  // Asks the room for a copy of the template on every client.
  static void Instantiate(const std::string& path, const engine::Vector3& position, const engine::Quaternion& rotation);
  // Asks the room to remove an object of this client's; nothing for another's.
  static void Destroy(engine::GameObject& object);

  // The live copy of a view, or null.
  engine::GameObject* ObjectOf(int view) const;
  // This client's own live copy made from that path, or null.
  engine::GameObject* OwnObject(const std::string& path) const;
  // Copies refused for their path or pose.
  int Refused() const { return refused_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Entry {
    engine::Ref<engine::GameObject> object;
    int owner = 0;
    std::string path;
  };
  void OnInstantiated(int owner, int view, const std::string& path, const Arguments& pose) override;
  void OnDestroyed(int view) override;
  void OnStream(int sender, int view, std::int32_t serverTime, const Bytes& data, double arrival) override;
  void OnLeftRoom() override { Clear(); }
  void OnDisconnected(DisconnectCause) override { Clear(); }
  void Clear();
  bool Allowed(const std::string& path) const;

  RoomListening listening_;
  std::map<int, Entry> objects_;
  double sinceSend_ = 0;
  int refused_ = 0;
};

}  // namespace rooms
