/*
 * Declares a swatch whose marks are separate objects switched by small setters.
 */
#pragma once
#include <memory>

#include "frame/GUISkin.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// One swatch of the first-generation palette.
class UIModificationColorPrefab : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Image> BG;
  engine::Ref<ui::Image> SelectBG;
  engine::Ref<engine::GameObject> GoldBG;
  engine::Ref<engine::GameObject> ArrowBG;
  engine::Ref<engine::GameObject> IconBG;
  engine::Ref<ui::Button> SetButton;
  // Defaults for these three; Awake replaces each one for which the UI palette has an entry.
  engine::Color GUISkinGreen{0.3f, 0.78f, 0.35f, 1};
  engine::Color GUISkinOrange{0.95f, 0.55f, 0.1f, 1};
  engine::Color GUISkinWhite = engine::Color::White();

  void Awake() override;

  void SetSelectedBG();
  void SetSelectBG();
  void SetSelectedBGDeactive();
  void SetGoldBGActive();
  void SetArrowBGActive();
  void SetGoldBGDeactive();
  void SetArrowBGDeactive();
  // Hiding the gold or arrow mark leaves IconBG shown, although showing either turns it on, so a
  // swatch without marks needs this call too.
  void SetIconBGDeactive();
  void SetBGColor(engine::Color color);
  void SetBGColor(std::shared_ptr<const engine::Sprite> sprite);
  void UIUpdate();
};
