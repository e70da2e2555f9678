#pragma once
#include <string>

#include "frame/GUISkin.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

// The avatar chooser: every avatar picture in a list, the chosen one marked. A choice is
// written into the player record, saved and uploaded.
class UIPlayerProfileAvatar : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> ChooseYourAvatarText;
  engine::Ref<engine::GameObject> AvatarContent;
  // One entry: a button whose first child is the "chosen" mark and whose second the picture.
  engine::Prefab UIPlayerProfileAvatarPrefabButton;
  engine::Ref<ui::ScrollRect> AvatarScrollView;
  // The index read from the player record; empty until read.
  std::string GetAvatarIndex;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  void GetSelectedAvatar();
  void CreateAvatars();
  void SetAvatar(engine::GameObject* entry, int index);
  void UIChange(int screenId);
};
