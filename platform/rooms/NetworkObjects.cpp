/*
 * Turns room messages into world objects and local state into room messages. The static calls only
 * send a request; a copy is made when the room's answer reaches OnInstantiated, which files it in
 * objects_ under its view number. Lookups, streams and removals go through that map, whose
 * references can outlive their objects, so they are tested before use. Update sends the state of
 * the local player's copies and drops dead entries, and leaving or losing the room empties the
 * map.
 */
#include "platform/rooms/NetworkObjects.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomService.h"

namespace rooms {

namespace {
RoomClient* Client() { return InstalledClient(); }
}  // namespace

void NetworkObjects::Instantiate(const std::string& path, const engine::Vector3& p, const engine::Quaternion& r) {
  // OnInstantiated reads the seven floats back in this order: position x, y, z, then rotation x,
  // y, z, w.
  if (RoomClient* client = Client()) client->Instantiate(path, {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
}

void NetworkObjects::Destroy(engine::GameObject& object) {
  RoomClient* client = Client();
  NetworkView* view = object.GetComponent<NetworkView>();
  // View number 0 means the object has no number, so there is nothing to name to the room.
  if (!client || !view || view->viewID() == 0 || view->ownerActor != client->LocalActor()) return;
  client->Destroy(view->viewID());
}

void NetworkObjects::Awake() {
  if (!Instance) Instance = this;
}

void NetworkObjects::OnEnable() {
  listening_.Start(*this);
}

void NetworkObjects::OnDisable() {
  listening_.Stop(*this);
}

engine::GameObject* NetworkObjects::ObjectOf(int view) const {
  auto it = objects_.find(view);
  return it == objects_.end() ? nullptr : it->second.object.get();
}

engine::GameObject* NetworkObjects::OwnObject(const std::string& path) const {
  RoomClient* client = Client();
  if (!client) return nullptr;
  for (const auto& [view, e] : objects_) {
    if (e.owner == client->LocalActor() && e.path == path && e.object) return e.object.get();
  }
  return nullptr;
}

bool NetworkObjects::Allowed(const std::string& path) const {
  for (const std::string& folder : allowedFolders) {
    // The path must go on past the folder: with "Net/" allowed, "Net/Crate" passes and "Net/"
    // alone does not.
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}

void NetworkObjects::OnInstantiated(int owner, int view, const std::string& path, const Arguments& pose) {
  float v[7] = {0, 0, 0, 0, 0, 0, 1};
  bool poseOk = pose.size() == 7;
  // The first value that is not a finite float ends the loop and refuses the whole pose.
  for (std::size_t i = 0; poseOk && i < 7; ++i) {
    const float* f = ValueAs<float>(pose[i]);
    poseOk = f && std::isfinite(*f);
    if (poseOk) v[i] = *f;
  }
  // The path is checked before LoadTemplate, so a path sent by another client loads nothing
  // outside allowedFolders.
  const engine::Prefab prefab = Allowed(path) && poseOk ? world().resources().LoadTemplate(path) : engine::Prefab{};
  if (!prefab) {
    ++refused_;
    std::string line = "refused a networked object \"";
    line.append(path).append("\" of actor ").append(std::to_string(owner));
    engine::Log::Warning(line);
    return;
  }
  engine::GameObject* object = world().Instantiate(prefab, {v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]});
  if (!object) return;
  NetworkView& networkView = NetworkView::On(*object);
  networkView.ownerActor = owner;
  networkView.SetViewID(view);
  objects_[view] = {object, owner, path};
}

void NetworkObjects::OnDestroyed(int view) {
  auto it = objects_.find(view);
  if (it == objects_.end()) return;
  if (engine::GameObject* object = it->second.object.get()) world().Destroy(object);
  objects_.erase(it);
}

void NetworkObjects::OnStream(int sender, int view, std::int32_t, const Bytes& data, double arrival) {
  auto it = objects_.find(view);
  // Only the owner's stream is applied; one for an unknown view or a dead copy is dropped.
  if (it == objects_.end() || it->second.owner != sender || !it->second.object) return;
  for (const auto& c : it->second.object->Components()) {
    if (auto* observer = dynamic_cast<StreamObserver*>(c.get())) observer->ReadStream(sender, data, arrival);
  }
}

void NetworkObjects::Clear() {
  for (auto& [view, e] : objects_) {
    if (engine::GameObject* object = e.object.get()) world().Destroy(object);
  }
  objects_.clear();
}

void NetworkObjects::Update() {
  RoomClient* client = listening_.client();
  if (!client || !client->InRoom()) return;
  sinceSend_ += world().time().deltaTime;
  if (sinceSend_ < sendInterval) return;
  // Time past the interval is not carried over: with 0.1, a frame that reaches 0.13 starts again
  // from 0.
  sinceSend_ = 0;
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (!it->second.object) {
      // erase returns the next entry, so this path must skip the ++it below.
      it = objects_.erase(it);
      continue;
    }
    if (it->second.owner == client->LocalActor()) {
      for (const auto& c : it->second.object->Components()) {
        if (auto* observer = dynamic_cast<StreamObserver*>(c.get())) client->SendStream(it->first, observer->WriteStream());
      }
    }
    ++it;
  }
}

}  // namespace rooms
