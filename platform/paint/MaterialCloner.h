#pragma once
#include "platform/engine/Component.h"

namespace paint {

// Gives its object's renderer a copy of the material in one slot when painting starts, so
// painting never changes the material other objects share.
class MaterialCloner final : public engine::Component {
 public:
  int Index = 0;

  // True when the slot exists and now holds a copy of its own.
  bool Apply();
  bool Applied() const { return applied_; }

 private:
  bool applied_ = false;
};

}  // namespace paint
