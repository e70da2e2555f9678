#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// Where this floor finds the one live object of a higher floor that answers Interface: the
// object claims the slot when it wakes (or becomes the live copy), and the slot reads null once
// that object is gone.
template <class Interface>
class LiveSlot {
 public:
  static Interface* Live() { return dynamic_cast<Interface*>(Held().get()); }
  static void Claim(engine::Component& live) { Held() = &live; }

 private:
  static engine::Ref<engine::Component>& Held() {
    static engine::Ref<engine::Component> held;
    return held;
  }
};
