/*
 * Returns the fixed date if one is set, otherwise formats the system's local date; the mutex
 * guards only the fixed text.
 */
#include "platform/device/LocalDate.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace device {
namespace {

struct State {
  std::mutex mutex;
  std::string fixed;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

std::string LocalDate() {
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.fixed.empty()) return state.fixed;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion gives an empty text, so callers must be ready for one.
  if (localtime_r(&now, &local) == nullptr) return {};
  char buffer[16];
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
  return std::string(buffer, n);
}

// The text is stored unchecked and handed back as it is.
void SetLocalDate(std::string date) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.fixed = std::move(date);
}

}  // namespace device
