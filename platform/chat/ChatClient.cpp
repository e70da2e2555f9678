/*
 * Keeps the state of a local chat session: Connect stores the ids, the next Service turns
 * Connecting into Connected and tells the listener, and only then are subscriptions and a status
 * accepted.
 */
#include "platform/chat/ChatClient.h"

#include <algorithm>

namespace chat {

bool ChatClient::Connect(const std::string& appId, const std::string& appVersion, const std::string& userId) {
  if (state_ != ChatState::Disconnected) return false;
  appId_ = appId;
  appVersion_ = appVersion;
  userId_ = userId;
  state_ = ChatState::Connecting;
  return true;
}

void ChatClient::Service() {
  if (state_ != ChatState::Connecting) return;
  state_ = ChatState::Connected;
  // The state is already Connected here, so the listener may subscribe from inside this call.
  listener_.OnConnected();
}

void ChatClient::Disconnect() {
  state_ = ChatState::Disconnected;
  status_ = UserStatus::Offline;
  channels_.clear();
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels) {
  if (state_ != ChatState::Connected) return false;
  for (const auto& c : channels) {
    // A channel named twice is kept once, in first-seen order.
    if (std::find(channels_.begin(), channels_.end(), c) == channels_.end()) channels_.push_back(c);
  }
  return true;
}

bool ChatClient::SetOnlineStatus(UserStatus status) {
  if (state_ != ChatState::Connected) return false;
  status_ = status;
  return true;
}

}  // namespace chat
