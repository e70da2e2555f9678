#pragma once

// Both held balances and the calls that change them. Held by AppValueController.
class AppValueEconomy {
 public:
  // The running game's holder; null before it wakes and after it goes.
  static AppValueEconomy* Held();

  // What a first run starts with; a device that never synced counts its changes from here.
  static constexpr int kFirstRunMONEY = 20000;
  static constexpr int kFirstRunGOLD = 0;
  int MONEY = kFirstRunMONEY;
  int GOLD = kFirstRunGOLD;

  // Change a balance by a signed amount: a negative fee spends, anything else earns. A spend
  // the balance cannot cover is refused (false) and opens the insufficient-balance popup;
  // otherwise the balance is stored, the menu bars refreshed, the economy event sent and the
  // balance uploaded.
  virtual bool GameMoneyEconomy(int fee) = 0;
  virtual bool GameGoldEconomy(int fee) = 0;
  // Whether the stored balance covers the fee; when it does not, the popup opens unless
  // AutomaticQuery is set (display code asks without it).
  virtual bool GameMoneyEconomyIsEnoughMoneyForBuy(int fee, bool AutomaticQuery) = 0;
  virtual bool GameGoldEconomyIsEnoughGoldForBuy(int fee, bool AutomaticQuery) = 0;

 protected:
  virtual ~AppValueEconomy() = default;
};
