#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/ChatMessage.h"
#include "platform/chat/ChatClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/rooms/RoomValue.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "texts/LanguageList.h"

// A multiplayer manager made by the start-up, on the fixed network view 998: the room chat,
// its log and its rendering into the open screen's chat text, and the chat-service client
// that announces the player online.
class PhotonChatManager : public engine::Component, private chat::ChatListener {
 public:
  static constexpr std::size_t kMaxMessages = 1000;
  static constexpr std::int32_t kViewID = 998;
  static constexpr const char* kChatCall = "SendChat";
  static inline engine::Ref<PhotonChatManager> Instance;

  std::unique_ptr<chat::ChatClient> chatClient;
  std::vector<std::string> ChannelsToJoinOnConnect;
  std::deque<ChatMessage> chatMessages;
  engine::Ref<ui::Text> CurrentChannelText;
  engine::Ref<ui::ScrollRect> ChatScrollView;

  void Awake() override { ClaimPersistentInstance(Instance, *this); }
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Sends a line to the room: the local player's, or a system line with roomInfoActive.
  void ChatSendAutomatical(const std::string& message, bool roomInfoActive, const std::string& messageColor);
  // A send button: the typed line goes to the room as the local player's and the field empties;
  // an empty field sends nothing.
  static void SendInput(const engine::Ref<ui::InputField>& field);
  // The toast for a line longer than the room server takes.
  static std::string TooLongText(LanguageList language, std::size_t bytes);
  // "SendChat" as received, with the server-stamped sender.
  void SendChat(int sender, const rooms::Arguments& args);
  // Renders the whole log into the bound chat text.
  void ChatFirstUpdateText();
  void ChatConnect(const std::string& UserID);

 private:
  void OnConnected() override;
  void EndChatClient();
};
