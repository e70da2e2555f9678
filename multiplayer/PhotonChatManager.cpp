/*
 * Carries room chat from the input field to the text on screen. SendInput checks the typed line
 * and ChatSendAutomatical sends it as a call on the view that Start sets up under a fixed ID;
 * SendChat receives it, verifies the sender, adds it to chatMessages and redraws through
 * ChatFirstUpdateText. The chatClient is a separate connection with its own channels, opened by
 * ChatConnect, serviced each frame and closed on destroy or quit. Room lines do not pass through
 * it.
 */
#include "multiplayer/PhotonChatManager.h"

#include <algorithm>
#include <string>

#include "frame/SaveFailureToast.h"
#include "frame/UIToastMessageController.h"

#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "platform/engine/Log.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomProtocol.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/RichText.h"
#include "texts/TextTable.h"

void PhotonChatManager::Start() {
  // Only the shared instance registers, since a second one would claim the same view ID.
  if (Instance.get() != this) return;
  rooms::NetworkView& view = rooms::NetworkView::On(gameObject());
  view.SetViewID(kViewID);
  view.RegisterCall(kChatCall, [this](int sender, const rooms::Arguments& args) { SendChat(sender, args); });
}

void PhotonChatManager::Update() {
  if (chatClient) chatClient->Service();
}

void PhotonChatManager::OnDestroy() { EndChatClient(); }
void PhotonChatManager::OnApplicationQuit() { EndChatClient(); }

void PhotonChatManager::EndChatClient() {
  if (chatClient) chatClient->Disconnect();
}

void PhotonChatManager::ChatConnect(const std::string& UserID) {
  // The previous client is disconnected before the assignment below destroys it.
  EndChatClient();
  chatClient = std::make_unique<chat::ChatClient>(static_cast<chat::ChatListener&>(*this), chat::ChatSettings{chat::ConnectionProtocol::Udp, "EU", true});
  const PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
  // The local client needs no application id.
  chatClient->Connect("", manager ? manager->gameVersion : std::string(), UserID);
}

void PhotonChatManager::OnConnected() {
  if (!ChannelsToJoinOnConnect.empty()) chatClient->Subscribe(ChannelsToJoinOnConnect);
  chatClient->SetOnlineStatus(chat::UserStatus::Online);
}

void PhotonChatManager::ChatSendAutomatical(const std::string& message, bool roomInfoActive,
                                            const std::string& messageColor) {
  if (message.empty()) return;
  rooms::RoomClient* client = rooms::InstalledClient();
  rooms::NetworkView* view = rooms::NetworkView::Find(kViewID);
  if (!client || !view) return;
  // A notice from the room carries an empty value where a player's line carries the actor number.
  // SendChat tells the two apart by this and accepts a notice from the master alone.
  const rooms::RoomValue sender =
      roomInfoActive ? rooms::RoomValue{} : rooms::RoomValue{static_cast<std::int32_t>(client->LocalActor())};
  view->RPC(kChatCall, rooms::CallTarget::All, {sender, message, messageColor});
}

std::string PhotonChatManager::TooLongText(LanguageList language, std::size_t bytes) {
  std::string text = TextTable::Game().Named("ToastChatTooLongText", language);
  // {1} stands for the limit and {0} for the size of the line. Only the first of each is replaced,
  // and a translation that lacks one is still shown.
  if (const size_t at = text.find("{1}"); at != std::string::npos) {
    text.replace(at, 3, std::to_string(rooms::RoomLimits::kChatBytes));
  }
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(bytes));
  return text;
}

// Sends the typed text as a player's line and clears the field. The limit is in bytes, so in UTF-8
// a letter outside ASCII uses up more than one of them.
void PhotonChatManager::SendInput(const engine::Ref<ui::InputField>& field) {
  if (!field || field->text().empty()) return;
  // The server drops a longer line without a word: say so here, and keep the text to shorten.
  if (const std::size_t bytes = field->text().size(); bytes > rooms::RoomLimits::kChatBytes) {
    const std::string text = TooLongText(SaveFailureToast::ShownLanguage(), bytes);
    engine::Log::Warning("SendChat -> not sent -> " + text);
    if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
      toasts->ShowToast(ToastType::Short, text, engine::Color::Black());
    }
    return;
  }
  if (PhotonChatManager* chat = Instance.get()) chat->ChatSendAutomatical(field->text(), false, "0");
  field->SetText("");
}

void PhotonChatManager::SendChat(int sender, const rooms::Arguments& args) {
  rooms::RoomClient* client = rooms::InstalledClient();
  // The three arguments are sender, message and colour, in the order ChatSendAutomatical packs
  // them. They arrive from a peer, so a wrong count or type drops the line before anything is
  // stored.
  if (!client || !client->InRoom() || args.size() != 3) return;
  const std::string* message = rooms::ValueAs<std::string>(args[1]);
  const std::string* color = rooms::ValueAs<std::string>(args[2]);
  if (!message || !color) return;
  std::string nickname;
  if (std::holds_alternative<std::monostate>(args[0])) {
    // Only the master speaks for the room.
    if (sender != client->Room().master) return;
  } else {
    // The number in the message has to equal the sender reported with the call: a line claiming
    // actor 3 that comes from actor 5 is dropped. The nickname is taken from the player list, not
    // from the message.
    const std::int32_t* named = rooms::ValueAs<std::int32_t>(args[0]);
    const rooms::RoomPlayer* player = client->Player(sender);
    if (!named || *named != sender || !player) return;
    nickname = player->nickname;
    const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
    // Muting acts on this client and before storage, so a line dropped here does not appear after
    // the player is unmuted.
    if (joined && std::find(joined->MuteChatPlayers.begin(), joined->MuteChatPlayers.end(), sender) !=
                      joined->MuteChatPlayers.end()) {
      engine::Log::Info("SendChat -> ENGELLENDİ ->" + nickname);
      return;
    }
  }
  // Stored before the text is looked for, so lines that arrive while there is none are drawn at a
  // later update. Beyond kMaxMessages the oldest go first.
  chatMessages.push_back({nickname, *message, 15, *color});
  while (chatMessages.size() > kMaxMessages) chatMessages.pop_front();
  if (!CurrentChannelText) return;
  ChatFirstUpdateText();
  UIPhotonGamePlay* screen = UIPhotonGamePlay::Instance.get();
  if (!screen) return;
  // Refers into chatMessages, so the list must not change until the notice is built.
  const ChatMessage& line = chatMessages.back();
  std::string notice = "<color=green>";
  notice.append(ui::NeutralizeRichText(line.sender)).append(": </color><color=white>");
  notice.append(ui::NeutralizeRichText(line.message)).append("</color>");
  engine::Log::Info(std::string("SendChat -> SetChatNotificationShow ->").append(notice));
  screen->SetChatNotificationShow(notice);
}

// Rebuilds the whole text from the stored lines at each call, so dropped lines vanish from the
// screen too.
void PhotonChatManager::ChatFirstUpdateText() {
  ui::Text* text = CurrentChannelText.get();
  if (!text) return;
  std::string out;
  std::string previous;
  for (const ChatMessage& line : chatMessages) {
    // Peers' texts enter the markup neutralised.
    const std::string message = ui::NeutralizeRichText(line.message);
    if (line.sender.empty()) {
      // The colour decides how a system line looks, and one containing neither 1 nor 2 is not
      // drawn.
      if (line.ColorIndex.find('1') != std::string::npos) {
        out.append("\n<color=green>- ").append(message).append("</color>");
      } else if (line.ColorIndex.find('2') != std::string::npos) {
        // A leave line right after the same text is drawn once.
        if (!previous.empty() && previous.find(line.message) == std::string::npos) {
          out.append("\n<color=red>- ").append(message).append("</color>");
        }
      }
    } else {
      out.append("\n<color=white>").append(ui::NeutralizeRichText(line.sender)).append(": ").append(message).append("</color>");
    }
    // Updated for undrawn lines as well, so three equal leave lines in a row still draw one. The
    // raw text is kept because the comparison above uses raw text.
    previous = line.message;
  }
  text->text = std::move(out);
  // Past the bottom end, so the newest lines show.
  if (ui::ScrollRect* scroll = ChatScrollView.get()) scroll->SetVerticalNormalizedPosition(-0.3f);
}
