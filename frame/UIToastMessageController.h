#pragma once
#include <string>
#include <vector>

#include "frame/ToastProperties.h"
#include "frame/ToastType.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// Short messages shown at once, without a queue; several may be on screen together. A scene
// object, like the banner manager.
class UIToastMessageController : public engine::Component {
 public:
  static engine::Ref<UIToastMessageController> Instance;

  std::vector<ToastProperties> toastProperties;
  engine::Prefab UIToastPrefab;
  engine::Ref<engine::GameObject> ToastContent;

  void Awake() override;

  void ShowToast(ToastType toastType, std::string text, engine::Color color);
};
