// The match's driving screen (screen 23): the shared driving controls, photo panels and camera
// presets, and the room panels.
#include "content/DrivingScreenTemplate.h"
#include "content/PhotonScreenTemplates.h"
#include "content/TemplateBuilder.h"
#include "frame/ColorPalette.h"
#include "frame/UIPrefabNames.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ResourceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

// The chat, player list and voice buttons as a column of round buttons beside the lights'.
constexpr float kMatchButtonsX = 785;
// Y of the column's top button, the chat's. The others hang one step lower each: player list 284,
// voice 188, voice activity 92.
constexpr float kMatchButtonsY = 380;
constexpr float kMatchButtonsStep = 96;
// Must stay under kMatchButtonsStep: 84 in a step of 96 leaves a gap of 12 between neighbours.
constexpr float kMatchButtonSize = 84;

// Adds the toggle's image to `buttons` and the panel's to `panels`. Both lists belong to
// BuildPhotonGamePlay, which reads them only after the builders have run.
void BuildPlayerListPanel(engine::GameObject& normal, UIPhotonGamePlay& screen, ImageLists& buttons, ImageLists& panels) {
  engine::GameObject& toggle =
      AddIconButton(normal, "PlayerListButton", kMatchButtonsX, kMatchButtonsY - kMatchButtonsStep, screen,
                    [s = &screen] { s->SetPlayerListButton(); }, buttons, kMatchButtonSize);
  screen.PlayerListButton = toggle.GetComponent<ui::Image>();
  screen.PlayerListActiveBG = NamedSprite("PlayerListActiveBG");
  screen.PlayerListDeActiveBG = NamedSprite("PlayerListDeActiveBG");

  // The screen keeps the panel apart from its content object, so the panel can be shown or hidden
  // whole while rows go under PlayerListContent.
  engine::GameObject& list = Box(normal, "PlayerListBG", -300, 40, 480, 420);
  panels.images.push_back(&list.AddComponent<ui::Image>());
  screen.PlayerListBG = &list;
  screen.PlayerListContent = &Child(list, "PlayerListContent");
  // The lobby's row, only narrower. BuildPlayerRow has to come first, since LayOutPlayerRow looks
  // up the component it adds and follows its references. At width 440 the name gets 440 - 320 =
  // 120.
  screen.UIPlayerListGamePlayPrefab = engine::MakePrefab("UIPlayerListGamePlayPrefab", [](engine::GameObject& row) {
    BuildPlayerRow(row);
    LayOutPlayerRow(row, 440);
  });
  // One row under another from the panel's top.
  PlaceAt(*screen.PlayerListContent, {0.5f, 1}, {456, 396}, {0, -12});
  // Rows are 84 high with 10 between them, so four take 366 of the content's 396 and a fifth would
  // need 460.
  auto& rows = screen.PlayerListContent->AddComponent<ui::LayoutGroup>();
  rows.vertical = true;
  rows.spacing = 10;
  rows.fromTop = true;
  screen.PlayerSoundActiveBG = NamedSprite("PlayerSoundActiveBG");
  screen.PlayerSoundDeActiveBG = NamedSprite("PlayerSoundDeActiveBG");
  screen.PlayerChatActiveBG = NamedSprite("PlayerChatActiveBG");
  screen.PlayerChatDeActiveBG = NamedSprite("PlayerChatDeActiveBG");
  // Closed at the start. It is hidden last, once its children and references are in place.
  list.SetActive(false);
}

// Makes the chat's toggle, its panel and a separate notification strip. As with the player list,
// the images go into the caller's colour lists while the screen receives the references.
void BuildChatPanel(engine::GameObject& normal, UIPhotonGamePlay& screen, ImageLists& buttons, ImageLists& panels) {
  engine::GameObject& toggle =
      AddIconButton(normal, "ChatButton", kMatchButtonsX, kMatchButtonsY, screen, [s = &screen] { s->SetChatButton(); }, buttons,
                    kMatchButtonSize);
  screen.ChatButton = toggle.GetComponent<ui::Image>();
  screen.ChatActiveBG = NamedSprite("ChatActiveBG");
  screen.ChatDeActiveBG = NamedSprite("ChatDeActiveBG");

  // Right of the road ahead, where the other cars' name tags stand, clear of the buttons' column.
  engine::GameObject& chat = Box(normal, "ChatBG", 410, 120, 600, 460);
  panels.images.push_back(&chat.AddComponent<ui::Image>());
  screen.ChatBG = &chat;
  screen.ChatRoomNameText = &AddLabel(chat, "ChatRoomNameText");
  screen.ChatPlayerCountText = &AddLabel(chat, "ChatPlayerCountText");
  engine::GameObject& scroll = Child(chat, "ChatScrollView");
  screen.ChatScrollView = &scroll.AddComponent<ui::ScrollRect>();
  screen.CurrentChannelText = &AddLabel(scroll, "CurrentChannelText", kBodySize);
  screen.CurrentChannelText->alignment = ui::TextAnchor::UpperLeft;
  // UIPhotonGamePlay is given no reference to the hint. This local only makes AddInput create the
  // label, which it skips when handed null.
  engine::Ref<ui::Text> placeholder;
  screen.ChatInputField = &AddInput(chat, "ChatInputField", &placeholder);
  engine::GameObject& send = AddBoundButton(chat, "SendButton", screen, [s = &screen] { s->SendMessageButton(); }, &buttons);
  // The room and its head count along the top (the card's close button at its top right), the
  // lines under them, the field and SEND at the foot.
  PlaceAt(screen.ChatRoomNameText->gameObject(), {0, 1}, {260, 50}, {24, -24});
  screen.ChatRoomNameText->alignment = ui::TextAnchor::MiddleLeft;
  PlaceAt(screen.ChatPlayerCountText->gameObject(), {1, 1}, {200, 50}, {-100, -24});
  screen.ChatPlayerCountText->alignment = ui::TextAnchor::MiddleRight;
  // The lines end 96 + 260 = 356 below the card's top, just where the field starts (460 - 24 - 80
  // = 356). A taller scroll view or field would overlap the other.
  PlaceAt(scroll, {0.5f, 1}, {552, 260}, {0, -96});
  PlaceAt(screen.ChatInputField->gameObject(), {0, 0}, {410, 80}, {24, 24});
  // SEND takes the last 144 of the card's 600, so it begins at 456, while the field ends at 24 +
  // 410 = 434.
  PlaceAt(send, {1, 0}, {120, 80}, {-24, 24});
  chat.SetActive(false);

  // A child of `normal` and not of the chat panel, so a notification can show while the chat is
  // closed.
  engine::GameObject& notice = Box(normal, "ChatNotificationBG", 0, 300, 720, 60);
  panels.images.push_back(&notice.AddComponent<ui::Image>());
  screen.ChatNotificationBG = &notice;
  screen.ChatNotificationText = &AddLabel(notice, "ChatNotificationText");
  notice.SetActive(false);
}

// Stacks the two voice buttons under the player list's. The first works by press and release, the
// second by an ordinary click.
void BuildVoiceButtons(engine::GameObject& normal, UIPhotonGamePlay& screen, ImageLists& buttons) {
  // Talks while held.
  engine::GameObject& talk = AddIconButton(normal, "VoiceButton", kMatchButtonsX, kMatchButtonsY - 2 * kMatchButtonsStep, screen,
                                           nullptr, buttons, kMatchButtonSize);
  screen.VoiceButtonGameObject = &talk;
  screen.VoiceButton = talk.GetComponent<ui::Image>();
  // A click is a single event and could not tell the start of talking from its end. The button
  // therefore gets a null click handler, and the trigger reports both edges: true on pointer down,
  // false on pointer up.
  auto& touch = talk.AddComponent<ui::EventTrigger>();
  touch.onPointerDown.AddDesignBinding(screen, [s = &screen] { s->SetVoiceButtonPushToTalk(true); });
  touch.onPointerUp.AddDesignBinding(screen, [s = &screen] { s->SetVoiceButtonPushToTalk(false); });
  screen.VoiceActiveBG = NamedSprite("VoiceActiveBG");
  screen.VoiceDeActiveBG = NamedSprite("VoiceDeActiveBG");

  engine::GameObject& activity =
      AddIconButton(normal, "VoiceActivityButton", kMatchButtonsX, kMatchButtonsY - 3 * kMatchButtonsStep, screen,
                    [s = &screen] { s->SetEnablePushToTalk(); }, buttons, kMatchButtonSize);
  screen.VoiceActivityButton = activity.GetComponent<ui::Image>();
  screen.VoiceActivityActive = NamedSprite("VoiceActivityActive");
  screen.VoiceActivityDeActive = NamedSprite("VoiceActivityDeActive");
}

// Builds the screen in three stages: the component and empty colour lists, then the builders that
// fill both, then the skin. A new builder that adds images belongs before the skin is assigned.
void BuildPhotonGamePlay(engine::GameObject& root) {
  AddAnimation(root);
  auto& screen = root.AddComponent<UIPhotonGamePlay>();
  // Each list pairs a palette colour with the images to be painted in it. They start empty and are
  // passed to the builders by reference.
  ImageLists controls{ColorPalette::White, {}};
  ImageLists buttons{ColorPalette::DarkBlue, {}};
  ImageLists panels{ColorPalette::GreyBlue, {}};

  engine::GameObject& normal = AddObject(root, "NormalMode");
  screen.NormalMode = &normal;
  BuildDrivingControls(normal, screen, controls, buttons);
  BuildPlayerListPanel(normal, screen, buttons, panels);
  BuildChatPanel(normal, screen, buttons, panels);
  BuildVoiceButtons(normal, screen, buttons);
  // Built under the root, unlike the controls and match panels, so switching NormalMode off does
  // not take the photo panels with it.
  BuildDrivingPhotoPanels(root, screen, buttons);

  // The lists are copied here, so an image pushed into a local list after this line would never
  // reach the skin.
  screen.gUISkin.imageLists = {controls, buttons, panels};
  screen.cameraMode = DrivingCameraPresets();
}

}  // namespace

void RegisterPhotonGamePlayTemplate(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonGamePlay), BuildPhotonGamePlay);
}

}  // namespace content
