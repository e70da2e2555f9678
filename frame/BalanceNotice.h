#pragma once
#include <functional>
#include <string>
#include <string_view>

// One change of a held balance at one of its steps: asked (before the balance is looked at,
// also for a spend that is then refused) and taken (the change is going ahead).
struct BalanceChange {
  enum class Step { Asked, Taken };
  enum class Currency { PelkMoney, RozoZiru };
  Step step = Step::Asked;
  Currency currency = Currency::PelkMoney;
  int fee = 0;
};

// Told of every balance change, for whoever keeps count of balances (badges, analytics).
class BalanceNotice {
 public:
  using Listener = std::function<void(const BalanceChange&)>;
  // One listener per name: listening again under a name replaces the earlier one.
  static void Listen(std::string_view name, Listener listener);
  static void Tell(const BalanceChange& change);
};
