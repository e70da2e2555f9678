#pragma once
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One shown banner. Its design binds StartDestroyTime to the end of the intro and
// DestroyHimself to the end of the outro.
class UINotificationPrefab : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Alternative1;
  engine::Ref<engine::GameObject> Alternative2;
  engine::Ref<ui::Text> Alternative1DescText;
  engine::Ref<ui::Text> Alternative2HeaderText;
  engine::Ref<ui::Text> Alternative2DescText;
  engine::Ref<ui::Image> Alternative1NotificationSpriteBG;
  engine::Ref<ui::Image> Alternative2NotificationSpriteBG;
  float DestroyTime = 0;

  // Layout 0: text only; layout 1: header and text; any other layout keeps the design.
  void Init(int indexAlternative, std::string headerText, std::string descText,
            std::shared_ptr<const engine::Sprite> sprite, float time);
  // Waits DestroyTime, then plays the outro.
  void StartDestroyTime();
  void DestroyHimself();

 private:
  engine::Routine DestroyTimer(double seconds);
};
