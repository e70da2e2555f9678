#pragma once
#include <functional>
#include <string>

#include "platform/engine/Routine.h"

// The way a user-data entry of player data goes to the backend. The backend's manager hands in
// its sender when the program starts; without it an entry goes nowhere.
class BackendUpload {
 public:
  using Sender = std::function<engine::Routine(std::string keyID, std::string data)>;
  static void Register(Sender sender);
  // The routine that queues the entry; its caller runs it as its own.
  static engine::Routine SetUserData(std::string keyID, std::string data);
};
