#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/AppValueSceneLoad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class AsyncOperation;
}

// The game's configuration holder: key and folder names, prices, scene indices, both held
// balances, the player record and the run-time flags other subsystems talk through. The first
// manager the start-up creates; lives for the whole run. Code that needs one of these parts
// includes that part's header and reaches the holder through its Held().
class AppValueController : public engine::Component,
                           public AppValueNames,
                           public AppValueFlags,
                           public AppValueEconomy,
                           public AppValuePlayerRecord,
                           public AppValueSceneLoad {
 public:
  static engine::Ref<AppValueController> Instance;

  AppValueController();

  void Awake() override;
  void Start() override;

  void PlayerDataGet() override;
  // A stored balance. One that cannot be right (below 0, past the top, not a number, or
  // missing while the account's value is known) is never taken as a change: the value waiting
  // for the account, else the account's as last heard from, else the first-run balance
  // stands for it (logged).
  static int StoredBalance(const std::string& key);
  struct BalanceRead {
    int value = 0;
    bool damaged = false;
  };
  // As StoredBalance; with missingIsDamage a missing key is damage too (the start-up has
  // written the balances).
  static BalanceRead ReadStoredBalance(const std::string& key, bool missingIsDamage);
  // At start, after the first-run defaults: every balance that does not read is stored as
  // what stands for it.
  void RepairStoredBalances();
  // Far beyond any player record.
  static constexpr size_t kMaxPlayerDataBytes = 64u << 10;
  void PlayerDataSave(bool update) override;
  // The backend's copy after the login's download replaces the held record.
  void PlayfabGetPlayerData(std::string dataJSON);
  // One backend user-data entry, sent once the backend login has given a player id.
  void PlayfabSaveData(std::string KeyID, std::string data);
  // A balance from the backend's download: gold when Gold is set, else money. A text that is
  // not a decimal integer leaves both balances as they are.
  void PlayfabGetData(std::string dataJSON, bool Gold);
  // A downloaded balance: a decimal integer, one below 0 reading as 0; logged otherwise.
  static std::optional<int> ParseBalance(std::string_view text, std::string_view key);

  bool GameMoneyEconomy(int fee) override;
  bool GameGoldEconomy(int fee) override;
  bool GameMoneyEconomyIsEnoughMoneyForBuy(int fee, bool AutomaticQuery) override;
  bool GameGoldEconomyIsEnoughGoldForBuy(int fee, bool AutomaticQuery) override;

  void LoadScene(int sceneIndex) override;
  // The two steps of a LoadScene.
  engine::Routine LoadPrepare(int sceneIndex);
  engine::Routine LoadAsynchronously(int sceneIndex);
  bool SceneLoadActive() const override;

 private:
  bool sceneLoadStarted_ = false;
  std::shared_ptr<engine::AsyncOperation> sceneLoadOperation_;
};
