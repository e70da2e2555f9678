// The room panels of the match's driving screen: the player list with its mutes, the chat
// with its notice, and push-to-talk.
#include <algorithm>
#include <string>
#include <vector>

#include "garage/CarShopShared.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "texts/LanguageManager.h"

namespace {

using CarShopShared::Show;
using CarShopShared::Write;

// An empty reference is skipped, so a screen set up without this picture still runs the rest of
// the caller.
void SetSprite(const engine::Ref<ui::Image>& image, const UIPhotonGamePlay::Sprite& sprite) {
  if (ui::Image* i = image.get()) i->sprite = sprite;
}

// The picture swapped here is the Image on the button's own object. A null button or one without
// an Image is left alone.
void SetSprite(ui::Button* button, const UIPhotonGamePlay::Sprite& sprite) {
  if (auto* image = button ? button->gameObject().GetComponent<ui::Image>() : nullptr) image->sprite = sprite;
}

void ShowButton(ui::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Reads the object's own active flag, not that of its parents. An empty reference counts as
// hidden, so the toggles below take it as closed.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// Adds the actor when it is missing, takes it out otherwise.
void Toggle(std::vector<int>& list, int actor) {
  // std::erase takes out every equal entry, so one call is enough to unmute even if the number had
  // got in twice. With {4, 7}, actor 7 gives {4} and actor 9 gives {4, 7, 9}.
  if (std::find(list.begin(), list.end(), actor) != list.end()) {
    std::erase(list, actor);
  } else {
    list.push_back(actor);
  }
}

}  // namespace

// Puts the room panels into their starting state: lists and notice closed, button pictures to
// match, push-to-talk on and not held. The sprites are set by hand because Show changes visibility
// alone; a panel closed without its sprite would leave the button looking active.
void UIPhotonGamePlay::UpdateUIPhoton() {
  Show(PlayerListBG, false);
  SetSprite(PlayerListButton, PlayerListDeActiveBG);
  SetSprite(ChatButton, ChatDeActiveBG);
  Show(ChatBG, false);
  Show(ChatNotificationBG, false);
  UpdatePlayerListView();
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (rooms::RoomClient* client = rooms::InstalledClient(); client && client->InRoom()) {
    const rooms::CurrentRoom& room = client->Room();
    // The room name is text a player typed, so its markup is neutralized before it reaches a label
    // that could render it. A room "Night" with the chat word "Chat" is titled "Night Chat".
    if (const std::string* name = rooms::Find<std::string>(room.properties, PhotonMultiplayerManager::ROOM_NAME_PROP_KEY)) {
      std::string title = ui::NeutralizeRichText(*name);
      Write(ChatRoomNameText, title.append(" ").append(texts ? texts->ChatText : std::string()));
    }
  }
  SetSprite(VoiceButton, VoiceDeActiveBG);
  if (PhotonMyVoiceManager* voice = PhotonMyVoiceManager::Instance.get()) voice->PushToTalkActive = true;
  CarShopShared::ShowImage(VoiceActivityButton, false);
}

// Rebuilds the whole list instead of patching rows. The room events and both mute methods end up
// here, so a row's icons come straight from the current mute lists.
void UIPhotonGamePlay::UpdatePlayerListView() {
  engine::GameObject* content = PlayerListContent.get();
  if (!content) return;
  // Old rows go before the room check, so outside a room the panel ends up empty while the count
  // text stays as it was.
  for (engine::Transform* row : content->transform().Children()) world().Destroy(&row->gameObject());
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!client || !client->InRoom()) return;
  // The count follows the rows, so it stays true as players come and go.
  const LanguageManager* texts = LanguageManager::Instance.get();
  std::string count = texts ? texts->PlayersText : std::string();
  // Three players in a room for eight give the players word followed by " 3/8".
  count.append(" ").append(std::to_string(client->Room().players.size())).append("/").append(std::to_string(client->Room().maxPlayers));
  Write(ChatPlayerCountText, count);
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  for (const auto& [actor, player] : client->Room().players) {
    engine::GameObject* object = world().Instantiate(UIPlayerListGamePlayPrefab, &content->transform());
    auto* row = object ? object->GetComponent<UIPlayerListPrefab>() : nullptr;
    if (!row) continue;
    row->ActorNumber = actor;
    row->ShowName(player.nickname);
    // Ready marks and kick buttons belong to the lobby. The row prefab has them, so they are
    // switched off here.
    if (ui::Image* ready = row->PlayerReadyIcon.get()) ready->gameObject().SetActive(false);
    ShowButton(row->PlayerKickButton.get(), false);
    const bool local = actor == client->LocalActor();
    ShowButton(row->PlayerVoiceButton.get(), !local);
    ShowButton(row->PlayerChatButton.get(), !local);
    // The own row gets no handlers, as its mute buttons were hidden just above.
    if (local) continue;
    // The click handlers keep this plain number, so a click does not depend on the player still
    // having an entry in the room's table.
    const int number = actor;
    if (ui::Button* voice = row->PlayerVoiceButton.get()) {
      voice->onClick.AddListener(*this, [this, number] { MuteVoiceSpecificPlayer(number); });
      // Without the PhotonOnJoined tables nobody counts as muted and the active picture is used.
      SetSprite(voice, joined && joined->GetMuteVoicePlayers(actor) ? PlayerSoundDeActiveBG : PlayerSoundActiveBG);
    }
    if (ui::Button* chat = row->PlayerChatButton.get()) {
      chat->onClick.AddListener(*this, [this, number] { MuteChatSpecificPlayer(number); });
      SetSprite(chat, joined && joined->GetMuteChatPlayers(actor) ? PlayerChatDeActiveBG : PlayerChatActiveBG);
    }
  }
}

// Order matters: the list is flipped first, then the voice manager is told, and the rows are
// rebuilt last so that the icon shows the new state.
void UIPhotonGamePlay::MuteVoiceSpecificPlayer(int actorNumber) {
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) Toggle(joined->MuteVoicePlayers, actorNumber);
  // The speaker follows the list: heard exactly while the actor is not in it.
  if (PhotonMyVoiceManager* voice = PhotonMyVoiceManager::Instance.get()) voice->MuteSpecificPlayer(actorNumber);
  UpdatePlayerListView();
}

// A chat mute lives in the list alone, so no other manager is told. The rebuild swaps the icon.
void UIPhotonGamePlay::MuteChatSpecificPlayer(int actorNumber) {
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) Toggle(joined->MuteChatPlayers, actorNumber);
  UpdatePlayerListView();
}

void UIPhotonGamePlay::SetPlayerListButton() {
  // The new state is worked out before Show changes the flag it is read from; the sprite then uses
  // the same value.
  const bool open = !Shown(PlayerListBG);
  Show(PlayerListBG, open);
  SetSprite(PlayerListButton, open ? PlayerListActiveBG : PlayerListDeActiveBG);
}

void UIPhotonGamePlay::SetChatButton() {
  const bool open = !Shown(ChatBG);
  Show(ChatBG, open);
  SetSprite(ChatButton, open ? ChatActiveBG : ChatDeActiveBG);
}

void UIPhotonGamePlay::SendMessageButton() { PhotonChatManager::SendInput(ChatInputField); }

void UIPhotonGamePlay::SetChatNotificationShow(const std::string& text) {
  // With the chat panel open the line can already be read there, so no notice is raised.
  if (Shown(ChatBG)) return;
  Write(ChatNotificationText, text);
  // A new line over a notice already shown is a change front ends must see.
  if (ui::Text* notice = ChatNotificationText.get()) notice->gameObject().MarkChanged();
  // The running timer must stop first, or it would hide the newer line too early. With lines at 0
  // s and 2 s, the old timer would end the notice at 3 s; restarted, it stays until 5 s.
  if (ChatNotification.valid()) StopCoroutine(ChatNotification);
  ChatNotification = StartCoroutine(ChatNotificationShow());
}

engine::Routine UIPhotonGamePlay::ChatNotificationShow() {
  Show(ChatNotificationBG, true);
  co_await engine::WaitForSeconds(kChatNotificationSeconds);
  Show(ChatNotificationBG, false);
  Write(ChatNotificationText, "");
  // Clearing the handle marks the notice as over, so the next line does not try to stop a finished
  // routine.
  ChatNotification = {};
}

void UIPhotonGamePlay::SetVoiceButtonPushToTalk(bool held) {
  if (PhotonMyVoiceManager* voice = PhotonMyVoiceManager::Instance.get()) voice->ButtonPressForPushToTalk = held;
  // Music is lowered while the button is held and goes back to normal on release, even when no
  // voice manager exists.
  CarShopShared::SetMusicLevel(held ? CarShopShared::MusicLevel::Low : CarShopShared::MusicLevel::Normal);
  SetSprite(VoiceButton, held ? VoiceActiveBG : VoiceDeActiveBG);
}

void UIPhotonGamePlay::SetEnablePushToTalk() {
  PhotonMyVoiceManager* voice = PhotonMyVoiceManager::Instance.get();
  if (!voice) return;
  voice->EnablePushToTalk();
  // PushToTalkActive is read after the call above, so the button and picture follow the manager's
  // resulting mode: the talk button shows while push-to-talk is on, and the activity picture is
  // the active one while it is off.
  Show(VoiceButtonGameObject, voice->PushToTalkActive);
  SetSprite(VoiceActivityButton, voice->PushToTalkActive ? VoiceActivityDeActive : VoiceActivityActive);
}
