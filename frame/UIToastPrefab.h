#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One shown toast. Its design binds StartDestroyTime to the end of the intro and
// DestroyHimself to the end of the outro.
class UIToastPrefab : public engine::Component {
 public:
  engine::Ref<ui::Image> BackgroundBG;
  engine::Ref<ui::Text> MessageText;
  float time = 0;

  void Init(std::string text, engine::Color color, float seconds);
  // Waits `time`, then plays the outro.
  void StartDestroyTime();
  void DestroyHimself();

 private:
  engine::Routine DestroyTimer(double seconds);
};
