/*
 * Keeps one process-wide table from view number to view and routes calls through it. SetViewID is
 * the one place that changes the table, so a number has one holder at a time. RPC sends a call out
 * under the view's number, and Deliver takes a received call to the handler registered by name.
 */
#include "platform/rooms/NetworkView.h"

#include "platform/rooms/RoomService.h"

namespace rooms {

namespace {
std::map<int, NetworkView*>& Views() {
  static std::map<int, NetworkView*> views;
  return views;
}
}  // namespace

// Also covers a view that dies without OnDestroy; when both run, the second finds number 0 and
// does nothing.
NetworkView::~NetworkView() { SetViewID(0); }

void NetworkView::SetViewID(int id) {
  auto& views = Views();
  if (viewId_ != 0) {
    auto it = views.find(viewId_);
    if (it != views.end() && it->second == this) views.erase(it);
  }
  viewId_ = id;
  if (id != 0) {
    auto it = views.find(id);
    // If B takes 5 from A, A drops to 0, so A's later destruction leaves B's entry alone.
    if (it != views.end() && it->second != this) it->second->viewId_ = 0;
    views[id] = this;
  }
}

void NetworkView::RegisterCall(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

void NetworkView::RPC(const std::string& name, CallTarget target, const Arguments& args) const {
  if (viewId_ == 0) return;
  if (RoomService* service = RoomService::Installed()) service->Client().Call(viewId_, name, target, args);
}

NetworkView* NetworkView::Find(int viewID) {
  auto it = Views().find(viewID);
  return it == Views().end() ? nullptr : it->second;
}

bool NetworkView::Deliver(int sender, int view, const std::string& name, const Arguments& args) {
  NetworkView* target = Find(view);
  if (!target) return false;
  auto it = target->handlers_.find(name);
  if (it == target->handlers_.end()) return false;
  // A copy: the handler may register or drop handlers of its view.
  const Handler handler = it->second;
  handler(sender, args);
  return true;
}

NetworkView& NetworkView::On(engine::GameObject& object) {
  if (NetworkView* view = object.GetComponent<NetworkView>()) return *view;
  return object.AddComponent<NetworkView>();
}

}  // namespace rooms
