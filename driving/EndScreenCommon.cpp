/*
 * Gives the end screens label and visibility helpers that skip empty references, and a countdown
 * whose state stays with the caller.
 */
#include "driving/EndScreenCommon.h"

namespace EndScreenCommon {

void SetText(const engine::Ref<ui::Text>& label, std::string text) {
  if (ui::Text* t = label.get()) t->text = std::move(text);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

int CountdownStep(float& timeLeft, bool& ended, float deltaTime) {
  if (ended) return -1;
  int shown = 0;
  if (timeLeft > 0) {
    timeLeft -= deltaTime;
    // Cutting the fraction and adding one shows the second in progress: 2.4 left gives 3, and 0.3
    // gives 1.
    shown = static_cast<int>(timeLeft) + 1;
  }
  if (timeLeft > 0) return shown;
  timeLeft = 0;
  ended = true;
  return 0;
}

std::string WithNumber(const std::string& label, int number) {
  std::string line = label;
  line.append(" ").append(std::to_string(number));
  return line;
}

}  // namespace EndScreenCommon
