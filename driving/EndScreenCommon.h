#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// Steps the career's end screens share.
namespace EndScreenCommon {

void SetText(const engine::Ref<ui::Text>& label, std::string text);
void Show(const engine::Ref<engine::GameObject>& object, bool shown);

// One frame of a next-button countdown. While it runs: subtracts the frame time and returns
// the number to show (3, 2, 1 from 3 s). In the frame the time is up: zero, `ended` set,
// returns 0. Once ended: returns -1 and changes nothing.
int CountdownStep(float& timeLeft, bool& ended, float deltaTime);

// The label with a blank and the number.
std::string WithNumber(const std::string& label, int number);

}  // namespace EndScreenCommon
