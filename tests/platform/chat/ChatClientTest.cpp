/*
 * Takes one chat client from Connect through Service to Disconnect and a second Connect, with
 * calls made too early in between.
 */
#include <gtest/gtest.h>

#include "platform/chat/ChatClient.h"

namespace {

// Counts the calls, so that a second report of the same connection would show.
struct Counting : chat::ChatListener {
  int connected = 0;
  void OnConnected() override { ++connected; }
};

TEST(ChatClientTest, ConnectsAtTheNextServiceAndKeepsWhatItIsGiven) {
  Counting listener;
  chat::ChatClient client(listener, {chat::ConnectionProtocol::Udp, "EU", true});
  EXPECT_FALSE(client.Subscribe({"global"}));
  ASSERT_TRUE(client.Connect("", "3.00", "player-1"));
  EXPECT_FALSE(client.Connect("", "3.00", "player-1"));  // one at a time
  EXPECT_EQ(client.State(), chat::ChatState::Connecting);
  EXPECT_FALSE(client.SetOnlineStatus(chat::UserStatus::Online));
  // The first Service completes the connection and tells the listener; the second must not tell it
  // again.
  client.Service();
  client.Service();
  EXPECT_EQ(listener.connected, 1);
  EXPECT_TRUE(client.Subscribe({"global", "global"}));
  EXPECT_TRUE(client.SetOnlineStatus(chat::UserStatus::Online));
  // "global" was given twice in one call and is held once.
  EXPECT_EQ(client.Channels(), std::vector<std::string>{"global"});
  EXPECT_EQ(client.UserId(), "player-1");
  EXPECT_EQ(client.Settings().region, "EU");
  EXPECT_TRUE(client.Settings().backgroundSending);
  client.Disconnect();
  EXPECT_EQ(client.Status(), chat::UserStatus::Offline);
  EXPECT_TRUE(client.Connect("", "3.00", "player-2"));
}

}  // namespace
