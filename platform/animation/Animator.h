#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace animation {

// Drives a model's animation state machine by named parameters. Nothing is drawn headless:
// what was set is kept, so the game's own code and tests read it back.
class Animator : public engine::Component {
 public:
  // Playback rate of every state; 1 is normal.
  float speed = 1;

  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
  // A trigger stays set until the state machine takes it (ResetTrigger here).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Unset parameters read false / 0.
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;
  // Every trigger set so far, in order, repeats included.
  const std::vector<std::string>& TriggerHistory() const { return triggerHistory_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::vector<std::string> triggerHistory_;
};

}  // namespace animation
