#pragma once
#include <functional>
#include <map>
#include <optional>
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

  // What this device knows of a backend key besides its own store: the value waiting to be
  // sent, else the value the account held when last heard from; nullopt when neither.
  using Recall = std::function<std::optional<std::string>(const std::string& keyID)>;
  static void RegisterRecall(Recall recall);
  static std::optional<std::string> Recalled(const std::string& keyID);

  // The owner of a key the backend's manager does not know by name takes its text from the
  // login's download; a later owner of the key replaces the earlier one.
  using Taker = std::function<void(const std::string& text)>;
  static void TakeDownloaded(const std::string& keyID, Taker taker);
  // Hands a downloaded text to its key's owner, if it has one.
  static void Downloaded(const std::string& keyID, const std::string& text);
};
