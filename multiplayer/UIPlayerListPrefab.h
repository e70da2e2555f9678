#pragma once
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

// One player's row in the lobby and on the match screen's panels.
class UIPlayerListPrefab : public engine::Component {
 public:
  int ActorNumber = 0;
  std::string PlayerName;
  engine::Ref<ui::Text> PlayerNameText;
  bool isPlayerReady = false;
  engine::Ref<ui::Image> PlayerReadyIcon;
  engine::Ref<ui::Button> PlayerKickButton, PlayerVoiceButton, PlayerChatButton;
  // Shown on the match screen's rows while that player's voice is heard (or, on the own row, sent).
  engine::Ref<engine::GameObject> PlayerSpeakingMark;

  // Nicknames come from peers: shown as typed, never as markup. Shown from the row's first
  // frame on, so no picture of the list has rows without names.
  void Start() override { ShowName(PlayerName); }
  void ShowName(std::string name) {
    PlayerName = std::move(name);
    if (PlayerNameText) PlayerNameText->text = ui::NeutralizeRichText(PlayerName);
  }
  void IsPlayerReady(bool ready) {
    isPlayerReady = ready;
    if (PlayerReadyIcon && PlayerReadyIcon->gameObject().activeSelf() != ready) PlayerReadyIcon->gameObject().SetActive(ready);
  }
};
