/*
 * Keeps one table for the whole program from a name to a paying function; Register fills it and
 * Pay calls from it. GrantFor does not read the table: it turns a video's name into a grant name
 * that can then go to Pay.
 */
#include "frame/RewardGrants.h"

#include <map>
#include <string>
#include <utility>

namespace {

std::map<std::string, RewardGrants::Grant, std::less<>>& Grants() {
  static std::map<std::string, RewardGrants::Grant, std::less<>> grants;
  return grants;
}

}  // namespace

void RewardGrants::Register(std::string_view name, Grant grant) { Grants()[std::string(name)] = std::move(grant); }

bool RewardGrants::Pay(std::string_view name) {
  const auto found = Grants().find(name);
  // An empty function counts as no grant, since calling it would throw.
  if (found == Grants().end() || !found->second) return false;
  // A copy: a grant may register anew while it pays.
  const Grant grant = found->second;
  grant();
  return true;
}

std::optional<std::string_view> RewardGrants::GrantFor(std::string_view watched, std::span<const Placement> order) {
  for (const Placement& entry : order) {
    if (!entry.placement.empty() && watched.find(entry.placement) != std::string_view::npos) return entry.grant;
  }
  return std::nullopt;
}
