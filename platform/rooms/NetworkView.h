#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/RoomValue.h"

namespace rooms {

// A networked object's address in the room: calls sent to its number reach the handlers
// registered here, with the sender the server stamped. A call for a number no view holds is
// dropped. Views are found across the process, since there is one room client.
class NetworkView : public engine::Component {
 public:
  using Handler = std::function<void(int sender, const Arguments&)>;

  ~NetworkView() override;

  int viewID() const { return viewId_; }
  // Takes the number (0 gives it up); a view that held it before loses it.
  void SetViewID(int id);
  // The actor whose object this is (0: the room's, as the fixed views).
  int ownerActor = 0;

  void RegisterCall(const std::string& name, Handler handler);
  // Sends a call to this view on the chosen players through the installed room service.
  void RPC(const std::string& name, CallTarget target, const Arguments& args) const;

  void OnDestroy() override { SetViewID(0); }

  static NetworkView* Find(int viewID);
  // Hands a received call to its view; false when no view or handler takes it.
  static bool Deliver(int sender, int view, const std::string& name, const Arguments& args);
  // The view on an object, added when it has none.
  static NetworkView& On(engine::GameObject& object);

 private:
  int viewId_ = 0;
  std::map<std::string, Handler> handlers_;
};

}  // namespace rooms
