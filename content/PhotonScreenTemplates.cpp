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
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

void BuildRoomRow(engine::GameObject& root) {
  root.AddComponent<ui::Image>();
  root.AddComponent<ui::Button>();
  auto& row = root.AddComponent<UIPhotonRoomPrefab>();
  engine::GameObject& highlight = Child(root, "RoomClickBG");
  highlight.AddComponent<ui::Image>();
  AddStateMark(root, highlight);
  row.RoomClickBG = &highlight;
  row.RoomNameText = &AddLabel(root, "RoomNameText");
  row.MapNameText = &AddLabel(root, "MapNameText");
  row.ModeNameText = &AddLabel(root, "ModeNameText");
  row.PlayerCountText = &AddLabel(root, "PlayerCountText");
  engine::GameObject& lock = Child(root, "LockBG");
  lock.AddComponent<ui::Image>();
  lock.SetActive(false);
  // Said by front ends that draw no pictures; the browser sets the icon's note of a full room.
  lock.AddComponent<ui::Caption>().note = "\xF0\x9F\x94\x92";
  row.LockBG = &lock;
  row.RoomAvailableIcon = &AddImage(root, "RoomAvailableIcon");
  row.RoomAvailableIcon->gameObject().AddComponent<ui::Caption>();
}

void BuildFilterEntry(engine::GameObject& root) {
  auto& entry = root.AddComponent<FilterRoomPrefab>();
  root.AddComponent<ui::Image>();
  entry.FilterCheckmarkButton = &root.AddComponent<ui::Button>();
  entry.Name = &AddLabel(root, "Name");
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

  screen.RoomListText = &AddLabel(root, "RoomListText", kTitleSize);
  engine::GameObject& back = AddBoundButton(root, "BackButton", screen, [&screen] { screen.BackButton(); }, &buttons);
  AddText(back, "BackLabel", 0, 0, kBodySize, "<");
  screen.NetworkInfoText = &AddLabel(root, "NetworkInfoText");
  screen.RoomSearchInputField = &AddInput(root, "RoomSearchInputField", &screen.RoomSearchInputFieldPlaceholder);
  screen.RoomSearchInputField->onValueChanged.AddListener(screen, [&screen](const std::string&) { screen.SearchRoom(); });

  screen.FilterRoomNameText = &AddLabel(root, "FilterRoomNameText");
  screen.FilterMapContent = &Child(root, "FilterMapContent");
  screen.FilterModeContent = &Child(root, "FilterModeContent");
  screen.FilterSettingsContent = &Child(root, "FilterSettingsContent");
  AddLabelledButton(root, "ClearAllFilterButton", "ClearAllFilterText", screen.ClearAllFilterText, screen,
                    [&screen] { screen.SetClearAllFilter(); }, &buttons);

  screen.RoomText = &AddLabel(root, "RoomText");
  screen.RoomListContent = &Child(root, "RoomListContent");

  AddLabelledButton(root, "CreateButton", "CreateText", screen.CreateText, screen, [&screen] { screen.SetCreateRoom(); },
                    &buttons);
  AddLabelledButton(root, "JoinRoomButton", "JoinRoomText", screen.JoinRoomText, screen,
                    [&screen] { screen.SetJoinRoomButton(); }, &buttons);
  AddLabelledButton(root, "RandomRoomButton", "RandomRoomText", screen.RandomRoomText, screen,
                    [&screen] { screen.SetRandomRoomButton(); }, &buttons);

  screen.UIPhotonRoomPrefab = engine::MakePrefab("UIPhotonRoomPrefab", BuildRoomRow);
  screen.FilterRoomMapPrefab = engine::MakePrefab("FilterRoomMapPrefab", BuildFilterEntry);
  screen.FilterRoomModePrefab = engine::MakePrefab("FilterRoomModePrefab", BuildFilterEntry);
  screen.FilterRoomSettingsPrefab = engine::MakePrefab("FilterRoomSettingsPrefab", BuildFilterEntry);
  screen.gUISkin.imageLists = {{ColorPalette::DarkBlue, {&background}}, buttons};
}

ui::Dropdown& AddDropdown(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& object = Child(parent, name);
  object.AddComponent<ui::Image>();
  auto& dropdown = object.AddComponent<ui::Dropdown>();
  dropdown.captionText = &AddLabel(object, "Label");
  return dropdown;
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
  engine::GameObject& ready =
      AddLabelledButton(client, "ReadyButton", "ReadyText", lobby.ReadyText, lobby, [&lobby] { lobby.ReadyButton(); });
  lobby.ReadyButtonImage = ready.GetComponent<ui::Image>();

  lobby.PlayerListText = &AddLabel(root, "PlayerListText");
  lobby.PlayerListContent = &Child(root, "PlayerListContent");
  lobby.UIPlayerListPrefab = engine::MakePrefab("UIPlayerListPrefab", BuildPlayerRow);

  engine::GameObject& chat = Child(root, "ChatScrollView");
  lobby.ChatScrollView = &chat.AddComponent<ui::ScrollRect>();
  lobby.CurrentChannelText = &AddLabel(chat, "CurrentChannelText");
  lobby.ChatInputField = &AddInput(root, "ChatInputField", &lobby.ChatEnterPlaceholder);
  AddLabelledButton(root, "SendButton", "SendText", lobby.SendText, lobby, [&lobby] { lobby.SendMessageButton(); }, &buttons);
  AddLabelledButton(root, "LeftRoomButton", "LeftRoomText", lobby.LeftRoomText, lobby, [&lobby] { lobby.SetLeftRoom(); },
                    &buttons);
  AddBoundButton(root, "DiscordBannerButton", lobby, [&lobby] { lobby.SetJoinOurDiscordBannerButton(); }, &buttons);
  lobby.gUISkin.imageLists = {{ColorPalette::DarkBlue, {&background}}, buttons};
}

void BuildPasswordPopup(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& popup = root.AddComponent<UIPhotonPopupEnterPassword>();
  ImageLists buttons{ColorPalette::Orange, {}};
  popup.EnterPasswordText = &AddLabel(root, "EnterPasswordText", kTitleSize);
  popup.PasswordInputField = &AddInput(root, "PasswordInputField", &popup.PasswordEnterPlaceholder);
  engine::GameObject& go =
      AddLabelledButton(root, "GoRoomButton", "GoRoomText", popup.GoRoomText, popup, [] {}, &buttons);
  popup.GoRoomButton = go.GetComponent<ui::Button>();
  AddBoundButton(root, "CloseButton", popup, [&popup] { popup.CloseButton(); }, &buttons);
  popup.gUISkin.imageLists = {{ColorPalette::DarkBlue, {&background}}, buttons};
}

}  // namespace

ui::InputField& AddInput(engine::GameObject& parent, const std::string& name, engine::Ref<ui::Text>* placeholder) {
  engine::GameObject& object = Child(parent, name);
  object.AddComponent<ui::Image>();
  auto& field = object.AddComponent<ui::InputField>();
  field.textComponent = &AddLabel(object, "Text");
  if (placeholder) *placeholder = &AddLabel(object, "Placeholder");
  return field;
}

void BuildPlayerRow(engine::GameObject& root) {
  root.AddComponent<ui::Image>();
  auto& row = root.AddComponent<UIPlayerListPrefab>();
  row.PlayerNameText = &AddLabel(root, "PlayerNameText");
  row.PlayerReadyIcon = &AddImage(root, "PlayerReadyIcon");
  row.PlayerReadyIcon->gameObject().SetActive(false);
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

void RegisterPhotonScreenTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonShowRoom), BuildShowRoom);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonInRoom), BuildInRoom);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPhotonPopupEnterPassword), BuildPasswordPopup);
  RegisterPhotonGamePlayTemplate(store);
}

}  // namespace content
