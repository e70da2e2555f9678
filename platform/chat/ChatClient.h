#pragma once
#include <string>
#include <vector>

namespace chat {

enum class ConnectionProtocol { Udp, Tcp };
enum class ChatState { Disconnected, Connecting, Connected };
enum class UserStatus { Offline, Invisible, Online };

// How the client was made; kept as given, since a local client sends nothing.
struct ChatSettings {
  ConnectionProtocol protocol = ConnectionProtocol::Udp;
  std::string region = "EU";
  bool backgroundSending = false;
};

class ChatListener {
 public:
  virtual ~ChatListener() = default;
  virtual void OnConnected() {}
};

// The chat-service client. The game carries no chat of its own over it (room chat is a room
// call), so this client is local: it opens no connection, reports itself connected at the next
// Service after Connect, and keeps the subscriptions and the status it is given.
class ChatClient {
 public:
  ChatClient(ChatListener& listener, ChatSettings settings) : listener_(listener), settings_(std::move(settings)) {}

  // False while connecting or connected.
  bool Connect(const std::string& appId, const std::string& appVersion, const std::string& userId);
  // The client's work of a frame.
  void Service();
  void Disconnect();
  // Only while connected.
  bool Subscribe(const std::vector<std::string>& channels);
  bool SetOnlineStatus(UserStatus status);

  ChatState State() const { return state_; }
  UserStatus Status() const { return status_; }
  const std::vector<std::string>& Channels() const { return channels_; }
  const ChatSettings& Settings() const { return settings_; }
  const std::string& UserId() const { return userId_; }
  const std::string& AppVersion() const { return appVersion_; }

 private:
  ChatListener& listener_;
  ChatSettings settings_;
  ChatState state_ = ChatState::Disconnected;
  UserStatus status_ = UserStatus::Offline;
  std::vector<std::string> channels_;
  std::string appId_, appVersion_, userId_;
};

}  // namespace chat
