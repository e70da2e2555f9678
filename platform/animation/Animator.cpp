/*
 * Stores and reads back animation parameters, with triggers kept both as a current flag and in a
 * history that resetting does not touch.
 */
#include "platform/animation/Animator.h"

namespace animation {
namespace {

template <class Map>
auto Read(const Map& map, std::string_view name) -> typename Map::mapped_type {
  // Uses find so that asking for an unknown name does not create it.
  const auto it = map.find(name);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

void Animator::SetTrigger(std::string_view name) {
  triggers_[std::string(name)] = true;
  triggerHistory_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  // A name never set is left absent rather than stored as false.
  const auto it = triggers_.find(name);
  if (it != triggers_.end()) it->second = false;
}

bool Animator::GetBool(std::string_view name) const { return Read(bools_, name); }
float Animator::GetFloat(std::string_view name) const { return Read(floats_, name); }
int Animator::GetInteger(std::string_view name) const { return Read(ints_, name); }
bool Animator::IsTriggerSet(std::string_view name) const { return Read(triggers_, name); }

}  // namespace animation
