#pragma once
#include <string>

// One line of the room chat.
struct ChatMessage {
  std::string sender;  // the sender's nickname; "" for a system line
  std::string message;
  float timer = 15;
  std::string ColorIndex;  // "0" a player's line, "1" a player joined, "2" a player left
};
