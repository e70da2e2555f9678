/*
 * Keeps named listeners in the order they first registered and calls them in turn for each change,
 * on the caller's stack. The list is built on first use.
 */
#include "frame/BalanceNotice.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, BalanceNotice::Listener>>& Listeners() {
  static std::vector<std::pair<std::string, BalanceNotice::Listener>> listeners;
  return listeners;
}

}  // namespace

void BalanceNotice::Listen(std::string_view name, Listener listener) {
  for (auto& [known, held] : Listeners()) {
    if (known == name) {
      // Replacing in place keeps the name's turn in the order.
      held = std::move(listener);
      return;
    }
  }
  Listeners().emplace_back(std::string(name), std::move(listener));
}

void BalanceNotice::Tell(const BalanceChange& change) {
  // A copy: a listener may listen anew while it is told.
  const auto listeners = Listeners();
  for (const auto& [name, listener] : listeners) {
    if (listener) listener(change);
  }
}
