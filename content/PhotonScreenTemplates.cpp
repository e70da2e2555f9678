#include "content/PhotonScreenTemplates.h"

#include <string>
#include <tuple>
#include <utility>

#include "content/TemplateBuilder.h"
#include "frame/ColorPalette.h"
#include "frame/UIPrefabNames.h"
#include "multiplayer/FilterRoomPrefab.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonPopupEnterPassword.h"
#include "multiplayer/UIPhotonRoomPrefab.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Image.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

// Leaves the room actions at the right their width at 1024 x 600.
constexpr float kRoomRowWidth = 960;

void BuildRoomRow(engine::GameObject& root) {
  root.AddComponent<ui::Image>();
  root.AddComponent<ui::Button>();
  auto& row = root.AddComponent<UIPhotonRoomPrefab>();
  engine::GameObject& highlight = Child(root, "RoomClickBG");
  highlight.AddComponent<ui::Image>();
  AddStateMark(root, highlight);
  row.RoomClickBG = &highlight;
  // A row's columns read at the body size.
  row.RoomNameText = &AddLabel(root, "RoomNameText", kBodySize);
  row.MapNameText = &AddLabel(root, "MapNameText", kBodySize);
  row.ModeNameText = &AddLabel(root, "ModeNameText", kBodySize);
  row.PlayerCountText = &AddLabel(root, "PlayerCountText", kBodySize);
  engine::GameObject& lock = Child(root, "LockBG");
  lock.AddComponent<ui::Image>();
  lock.SetActive(false);
  // Said by front ends that draw no pictures; the browser sets the icon's note of a full room.
  lock.AddComponent<ui::Caption>().note = "\xF0\x9F\x94\x92";
  row.LockBG = &lock;
  row.RoomAvailableIcon = &AddImage(root, "RoomAvailableIcon");
  row.RoomAvailableIcon->gameObject().AddComponent<ui::Caption>();

  // A row of columns: name, map, mode and players, the padlock and the open or full mark at its end.
  SizeAt(root, {kRoomRowWidth, 84});
  PlaceAt(highlight, {0.5f, 0.5f}, {0, 0});
  float x = 20;
  for (auto [text, width] : {std::pair{row.RoomNameText.get(), 280.0f}, std::pair{row.MapNameText.get(), 220.0f},
                             std::pair{row.ModeNameText.get(), 140.0f}, std::pair{row.PlayerCountText.get(), 90.0f}}) {
    PlaceAt(text->gameObject(), {0, 0.5f}, {width, 56}, {x, 0});
    text->alignment = ui::TextAnchor::MiddleLeft;
    x += width + 10;
  }
  row.PlayerCountText->alignment = ui::TextAnchor::MiddleRight;
  // Between the players' count and the open or full mark, clear of both.
  PlaceAt(lock, {1, 0.5f}, {48, 48}, {-130, 0});
  PlaceAt(row.RoomAvailableIcon->gameObject(), {1, 0.5f}, {90, 40}, {-30, 0});
}

void BuildFilterEntry(engine::GameObject& root) {
  auto& entry = root.AddComponent<FilterRoomPrefab>();
  root.AddComponent<ui::Image>();
  entry.FilterCheckmarkButton = &root.AddComponent<ui::Button>();
  entry.Name = &AddLabel(root, "Name", kBodySize);
  engine::GameObject& check = Child(root, "CheckmarkBG");
  check.AddComponent<ui::Image>();
  check.SetActive(false);
  AddStateMark(root, check, true);
  entry.CheckmarkBG = &check;
}

void BuildShowRoom(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& screen = root.AddComponent<UIPhotonShowRoom>();
  ImageLists buttons{ColorPalette::Orange, {}};
  // Clearing the filters, joining the chosen room and a random one are calm beside CREATE.
  ImageLists calm{ColorPalette::Blue, {}};

  screen.RoomListText = &AddLabel(root, "RoomListText", kTitleSize);
  engine::GameObject& back = AddBoundButton(root, "BackButton", screen, [&screen] { screen.BackButton(); }, &calm);
  AddText(back, "BackLabel", 0, 0, kBodySize, "<");
  screen.NetworkInfoText = &AddLabel(root, "NetworkInfoText");
  screen.RoomSearchInputField = &AddInput(root, "RoomSearchInputField", &screen.RoomSearchInputFieldPlaceholder);
  // The search reads from the field's left, as the lobby's fields do.
  screen.RoomSearchInputField->textComponent->alignment = ui::TextAnchor::MiddleLeft;
  screen.RoomSearchInputFieldPlaceholder->alignment = ui::TextAnchor::MiddleLeft;
  screen.RoomSearchInputField->onValueChanged.AddListener(screen, [&screen](const std::string&) { screen.SearchRoom(); });

  screen.FilterRoomNameText = &AddLabel(root, "FilterRoomNameText");
  screen.FilterMapContent = &Child(root, "FilterMapContent");
  screen.FilterModeContent = &Child(root, "FilterModeContent");
  screen.FilterSettingsContent = &Child(root, "FilterSettingsContent");
  engine::GameObject& clear = AddLabelledButton(root, "ClearAllFilterButton", "ClearAllFilterText", screen.ClearAllFilterText, screen,
                    [&screen] { screen.SetClearAllFilter(); }, &calm);

  screen.RoomText = &AddLabel(root, "RoomText");
  screen.RoomListContent = &Child(root, "RoomListContent");

  engine::GameObject& create = AddLabelledButton(root, "CreateButton", "CreateText", screen.CreateText, screen,
                                                 [&screen] { screen.SetCreateRoom(); }, &buttons);
  engine::GameObject& join = AddLabelledButton(root, "JoinRoomButton", "JoinRoomText", screen.JoinRoomText, screen,
                                               [&screen] { screen.SetJoinRoomButton(); }, &calm);
  engine::GameObject& random = AddLabelledButton(root, "RandomRoomButton", "RandomRoomText", screen.RandomRoomText, screen,
                                                 [&screen] { screen.SetRandomRoomButton(); }, &calm);

  // The title and the network along the top, the filters as chips in a column at the left,
  // the rooms as rows in the middle and the room actions down the right.
  PlaceAt(back, {0, 1}, {96, 96}, {40, -36});
  PlaceAt(screen.RoomListText->gameObject(), {0, 1}, {420, 96}, {168, -36});
  // The title just after the back button.
  screen.RoomListText->alignment = ui::TextAnchor::MiddleLeft;
  PlaceAt(screen.NetworkInfoText->gameObject(), {1, 1}, {1150, 64}, {-40, -52});
  // The filters' column and the list stand apart, each on its own panel.
  constexpr float kFilterWidth = 420, kListX = 520;
  PlaceAt(screen.FilterRoomNameText->gameObject(), {0, 1}, {kFilterWidth, 56}, {40, -170});
  PlaceAt(screen.RoomSearchInputField->gameObject(), {0, 1}, {kFilterWidth, 80}, {40, -236});
  // The maps' chips take two rows, the modes' and the settings' one.
  float y = -332;
  for (auto [chips, height] : {std::pair{screen.FilterMapContent.get(), 130.0f}, std::pair{screen.FilterModeContent.get(), 76.0f},
                               std::pair{screen.FilterSettingsContent.get(), 76.0f}}) {
    PlaceAt(*chips, {0, 1}, {kFilterWidth, height}, {40, y});
    y -= height + 14;
  }
  PlaceAt(clear, {0, 1}, {kFilterWidth, 80}, {40, y - 10});
  PlaceAt(screen.RoomText->gameObject(), {0, 1}, {kRoomRowWidth, 56}, {kListX, -170});
  engine::GameObject& list = *screen.RoomListContent;
  PlaceAt(list, {0, 1}, {kRoomRowWidth, 780}, {kListX, -236});
  auto& rows = list.AddComponent<ui::LayoutGroup>();
  rows.vertical = true;
  rows.spacing = 12;
  rows.fromTop = true;
  float actionY = -236;
  for (engine::GameObject* action : {&create, &join, &random}) {
    // Wide enough for an icon beside two words on one line ("RANDOM ROOM" too).
    PlaceAt(*action, {1, 1}, {340, 76}, {-36, actionY});
    actionY -= 100;
  }

  screen.UIPhotonRoomPrefab = engine::MakePrefab("UIPhotonRoomPrefab", BuildRoomRow);
  screen.FilterRoomMapPrefab = engine::MakePrefab("FilterRoomMapPrefab", BuildFilterEntry);
  screen.FilterRoomModePrefab = engine::MakePrefab("FilterRoomModePrefab", BuildFilterEntry);
  screen.FilterRoomSettingsPrefab = engine::MakePrefab("FilterRoomSettingsPrefab", BuildFilterEntry);
  screen.gUISkin.imageLists = {{ColorPalette::DarkBlue, {&background}}, buttons, calm};
}

ui::Dropdown& AddDropdown(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& object = Child(parent, name);
  object.AddComponent<ui::Image>();
  auto& dropdown = object.AddComponent<ui::Dropdown>();
  dropdown.captionText = &AddLabel(object, "Label", kBodySize);
  return dropdown;
}

constexpr float kLobbyColumn = 560;

// The room's settings (or, for a guest, what they are) down the left, the players in the
// middle, the chat at the right, and START or READY as the primary at the foot on the right.
void LayOutLobby(engine::GameObject& root, UIPhotonInRoom& lobby, engine::GameObject& banner) {
  engine::GameObject& leave = root.transform().Find("LeftRoomButton")->gameObject();
  // Leaving is the screen's way back, where the room browser has its back button, the title
  // beside it.
  PlaceAt(leave, {0, 1}, {96, 96}, {40, -36});
  PlaceAt(lobby.GameText->gameObject(), {0, 1}, {240, 96}, {168, -36});
  lobby.GameText->alignment = ui::TextAnchor::MiddleLeft;
  PlaceAt(lobby.NetworkInfoText->gameObject(), {1, 1}, {1150, 64}, {-40, -52});
  for (engine::GameObject* side : {lobby.MasterClientParent.get(), lobby.ClientParent.get()}) {
    PlaceAt(*side, {0.5f, 0.5f}, {0, 0});
  }
  constexpr float kLeft = 40, kWidth = 520;
  float y = -170;
  for (auto [label, field] : {std::pair{&lobby.RoomNameText.at(0)->gameObject(), &lobby.RoomNameInputField->gameObject()},
                              std::pair{&lobby.PasswordText->gameObject(), &lobby.PasswordInputField->gameObject()},
                              std::pair{&lobby.MapText.at(0)->gameObject(), &lobby.MapDropdown->gameObject()},
                              std::pair{&lobby.ModeText.at(0)->gameObject(), &lobby.ModeDropdown->gameObject()},
                              std::pair{&lobby.PlayerCountText.at(0)->gameObject(), &lobby.PlayerCountDropdown->gameObject()}}) {
    PlaceAt(*label, {0, 1}, {kWidth, 36}, {kLeft, y});
    PlaceAt(*field, {0, 1}, {kWidth, 70}, {kLeft, y - 40});
    y -= 125;
  }
  // A form: what is typed or chosen reads from the field's left, as its label does.
  for (ui::Text* words : {lobby.RoomNameInputField->textComponent.get(), lobby.RoomNamePlaceholder.get(),
                          lobby.PasswordInputField->textComponent.get(), lobby.PasswordPlaceholder.get(),
                          lobby.MapDropdown->captionText.get(), lobby.ModeDropdown->captionText.get(),
                          lobby.PlayerCountDropdown->captionText.get()}) {
    if (words) words->alignment = ui::TextAnchor::MiddleLeft;
  }
  PlaceAt(lobby.SaveText->transform().parent()->gameObject(), {0, 1}, {kWidth, 80}, {kLeft, y - 10});
  PlaceAt(lobby.StartText->transform().parent()->gameObject(), {1, 0}, {440, 110}, {-40, 40});
  // A guest reads the settings where the owner changes them.
  y = -170;
  for (auto [label, value] : {std::pair{lobby.RoomNameText.at(1), lobby.GetRoomNameText},
                              std::pair{lobby.MapText.at(1), lobby.GetMapNameText},
                              std::pair{lobby.ModeText.at(1), lobby.GetModeNameText},
                              std::pair{lobby.PlayerCountText.at(1), lobby.GetPlayerCountNameText}}) {
    PlaceAt(label->gameObject(), {0, 1}, {kWidth, 36}, {kLeft, y});
    PlaceAt(value->gameObject(), {0, 1}, {kWidth, 60}, {kLeft, y - 40});
    y -= 125;
  }
  PlaceAt(lobby.ReadyText->transform().parent()->gameObject(), {1, 0}, {440, 110}, {-40, 40});

  PlaceAt(lobby.PlayerListText->gameObject(), {0, 1}, {kLobbyColumn, 50}, {620, -170});
  engine::GameObject& players = *lobby.PlayerListContent;
  PlaceAt(players, {0, 1}, {kLobbyColumn, 700}, {620, -230});
  auto& rows = players.AddComponent<ui::LayoutGroup>();
  rows.vertical = true;
  rows.spacing = 12;
  rows.fromTop = true;

  PlaceAt(lobby.ChatScrollView->gameObject(), {1, 1}, {600, 560}, {-40, -170});
  PlaceAt(lobby.ChatInputField->gameObject(), {1, 1}, {430, 80}, {-210, -746});
  PlaceAt(root.transform().Find("SendButton")->gameObject(), {1, 1}, {160, 80}, {-40, -746});
  // Wide enough for its word beside its icon.
  PlaceAt(banner, {0, 0}, {320, 80}, {kLeft, 40});
}

void BuildInRoom(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& lobby = root.AddComponent<UIPhotonInRoom>();
  ImageLists buttons{ColorPalette::Orange, {}};
  lobby.NetworkInfoText = &AddLabel(root, "NetworkInfoText");
  lobby.GameText = &AddLabel(root, "GameText", kTitleSize);

  engine::GameObject& master = Child(root, "MasterClientParent");
  lobby.MasterClientParent = &master;
  lobby.RoomNameText.push_back(&AddLabel(master, "RoomNameText"));
  lobby.RoomNameInputField = &AddInput(master, "RoomNameInputField", &lobby.RoomNamePlaceholder);
  lobby.PasswordText = &AddLabel(master, "PasswordText");
  lobby.PasswordInputField = &AddInput(master, "PasswordInputField", &lobby.PasswordPlaceholder);
  lobby.PasswordInputField->masked = true;
  lobby.MapText.push_back(&AddLabel(master, "MapText"));
  lobby.MapDropdown = &AddDropdown(master, "MapDropdown");
  lobby.ModeText.push_back(&AddLabel(master, "ModeText"));
  lobby.ModeDropdown = &AddDropdown(master, "ModeDropdown");
  lobby.PlayerCountText.push_back(&AddLabel(master, "PlayerCountText"));
  lobby.PlayerCountDropdown = &AddDropdown(master, "PlayerCountDropdown");
  AddLabelledButton(master, "SaveButton", "SaveText", lobby.SaveText, lobby, [&lobby] { lobby.SetRoomProperties(); }, &buttons);
  engine::GameObject& start =
      AddLabelledButton(master, "StartGameButton", "StartText", lobby.StartText, lobby, [&lobby] { lobby.StartGameButton(); });
  lobby.StartGameButtonImage = start.GetComponent<ui::Image>();

  engine::GameObject& client = Child(root, "ClientParent");
  lobby.ClientParent = &client;
  for (auto [label, value, labels, shown] :
       {std::tuple{"RoomNameText", "GetRoomNameText", &UIPhotonInRoom::RoomNameText, &UIPhotonInRoom::GetRoomNameText},
        std::tuple{"MapText", "GetMapNameText", &UIPhotonInRoom::MapText, &UIPhotonInRoom::GetMapNameText},
        std::tuple{"ModeText", "GetModeNameText", &UIPhotonInRoom::ModeText, &UIPhotonInRoom::GetModeNameText},
        std::tuple{"PlayerCountText", "GetPlayerCountNameText", &UIPhotonInRoom::PlayerCountText,
                   &UIPhotonInRoom::GetPlayerCountNameText}}) {
    (lobby.*labels).push_back(&AddLabel(client, label));
    lobby.*shown = &AddLabel(client, value);
  }
  // The limit is a bare number: named by its label (the lobby writes it in the player's language).
  lobby.GetPlayerCountNameText->gameObject().AddComponent<ui::Caption>();
  engine::GameObject& ready =
      AddLabelledButton(client, "ReadyButton", "ReadyText", lobby.ReadyText, lobby, [&lobby] { lobby.ReadyButton(); });
  lobby.ReadyButtonImage = ready.GetComponent<ui::Image>();

  lobby.PlayerListText = &AddLabel(root, "PlayerListText");
  lobby.PlayerListContent = &Child(root, "PlayerListContent");
  lobby.UIPlayerListPrefab = engine::MakePrefab("UIPlayerListPrefab", [](engine::GameObject& row) {
    BuildPlayerRow(row);
    LayOutPlayerRow(row, kLobbyColumn);
  });

  engine::GameObject& chat = Child(root, "ChatScrollView");
  lobby.ChatScrollView = &chat.AddComponent<ui::ScrollRect>();
  lobby.CurrentChannelText = &AddLabel(chat, "CurrentChannelText", kBodySize);
  // Chat reads from the top left, line under line.
  lobby.CurrentChannelText->alignment = ui::TextAnchor::UpperLeft;
  lobby.ChatInputField = &AddInput(root, "ChatInputField", &lobby.ChatEnterPlaceholder);
  AddLabelledButton(root, "SendButton", "SendText", lobby.SendText, lobby, [&lobby] { lobby.SendMessageButton(); }, &buttons);
  // Leaving and the community's banner are calm beside START or READY.
  ImageLists calm{ColorPalette::Blue, {}};
  AddLabelledButton(root, "LeftRoomButton", "LeftRoomText", lobby.LeftRoomText, lobby, [&lobby] { lobby.SetLeftRoom(); },
                    &calm);
  engine::GameObject& banner =
      AddBoundButton(root, "DiscordBannerButton", lobby, [&lobby] { lobby.SetJoinOurDiscordBannerButton(); }, &calm);
  lobby.gUISkin.imageLists = {{ColorPalette::DarkBlue, {&background}}, buttons, calm};
  LayOutLobby(root, lobby, banner);
}

void BuildPasswordPopup(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& popup = root.AddComponent<UIPhotonPopupEnterPassword>();
  ImageLists buttons{ColorPalette::Orange, {}};
  popup.EnterPasswordText = &AddLabel(root, "EnterPasswordText", kTitleSize);
  popup.PasswordInputField = &AddInput(root, "PasswordInputField", &popup.PasswordEnterPlaceholder);
  popup.PasswordInputField->masked = true;
  engine::GameObject& go =
      AddLabelledButton(root, "GoRoomButton", "GoRoomText", popup.GoRoomText, popup, [] {}, &buttons);
  popup.GoRoomButton = go.GetComponent<ui::Button>();
  engine::GameObject& close = AddBoundButton(root, "CloseButton", popup, [&popup] { popup.CloseButton(); }, &buttons);
  popup.gUISkin.imageLists = {{ColorPalette::DarkBlue, {&background}}, buttons};
  // One under another on the card, the close mark at its top right corner.
  PlaceAt(popup.EnterPasswordText->gameObject(), {0.5f, 0.5f}, {640, 64}, {0, 120});
  PlaceAt(popup.PasswordInputField->gameObject(), {0.5f, 0.5f}, {640, 84}, {0, 20});
  PlaceAt(go, {0.5f, 0.5f}, {400, 96}, {0, -96});
  PlaceAt(close, {0.5f, 0.5f}, {72, 72}, {500, 124});
}

}  // namespace

ui::InputField& AddInput(engine::GameObject& parent, const std::string& name, engine::Ref<ui::Text>* placeholder) {
  engine::GameObject& object = Child(parent, name);
  object.AddComponent<ui::Image>();
  auto& field = object.AddComponent<ui::InputField>();
  // What is typed and the hint read at the body size.
  field.textComponent = &AddLabel(object, "Text", kBodySize);
  if (placeholder) *placeholder = &AddLabel(object, "Placeholder", kBodySize);
  return field;
}

void BuildPlayerRow(engine::GameObject& root) {
  root.AddComponent<ui::Image>();
  auto& row = root.AddComponent<UIPlayerListPrefab>();
  row.PlayerNameText = &AddLabel(root, "PlayerNameText");
  row.PlayerReadyIcon = &AddImage(root, "PlayerReadyIcon");
  row.PlayerReadyIcon->gameObject().SetActive(false);
  // The lobby says the mark in words for front ends that draw no pictures.
  row.PlayerReadyIcon->gameObject().AddComponent<ui::Caption>();
  engine::GameObject& speaking = Child(root, "PlayerSpeakingMark");
  speaking.AddComponent<ui::Image>();
  speaking.AddComponent<ui::Caption>().note = "\xF0\x9F\x8E\xA4 speaking";
  speaking.SetActive(false);
  row.PlayerSpeakingMark = &speaking;
  for (auto [name, field] : {std::pair{"PlayerKickButton", &UIPlayerListPrefab::PlayerKickButton},
                             std::pair{"PlayerVoiceButton", &UIPlayerListPrefab::PlayerVoiceButton},
                             std::pair{"PlayerChatButton", &UIPlayerListPrefab::PlayerChatButton}}) {
    engine::GameObject& button = Child(root, name);
    button.AddComponent<ui::Image>();
    row.*field = &button.AddComponent<ui::Button>();
  }
}

// A player's row: the name after the owner's mark, then the speaking and ready marks and the
// kick, voice and chat buttons at its end.
void LayOutPlayerRow(engine::GameObject& root, float width) {
  SizeAt(root, {width, 84});
  auto& row = *root.GetComponent<UIPlayerListPrefab>();
  PlaceAt(row.PlayerNameText->gameObject(), {0, 0.5f}, {width - 320, 56}, {64, 0});
  row.PlayerNameText->alignment = ui::TextAnchor::MiddleLeft;
  float x = -14;
  for (engine::GameObject* button : {&row.PlayerChatButton->gameObject(), &row.PlayerVoiceButton->gameObject(),
                                     &row.PlayerKickButton->gameObject()}) {
    PlaceAt(*button, {1, 0.5f}, {64, 64}, {x, 0});
    x -= 74;
  }
  PlaceAt(row.PlayerReadyIcon->gameObject(), {1, 0.5f}, {44, 44}, {x - 4, 0});
  PlaceAt(*row.PlayerSpeakingMark, {1, 0.5f}, {44, 44}, {x - 58, 0});
}

void RegisterPhotonScreenTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonShowRoom), BuildShowRoom);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonInRoom), BuildInRoom);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonPopupEnterPassword), BuildPasswordPopup);
  RegisterPhotonGamePlayTemplate(store);
}

}  // namespace content
