/*
 * Parses the whole text as a decimal int; trailing characters, overflow or empty text give 0.
 */
#include "services/StoreCardRule.h"

#include <charconv>

int StoreCardRule::WatchedCount(std::string_view stored) {
  int count = 0;
  const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), count);
  if (ec != std::errc() || end != stored.data() + stored.size()) return 0;
  return count;
}
