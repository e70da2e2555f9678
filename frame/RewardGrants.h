#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string_view>

// What a watched rewarded video pays, by the grant's name. The subsystem that owns what is paid
// registers the grant when the game's hooks are registered; a name nobody registered pays
// nothing.
class RewardGrants {
 public:
  using Grant = std::function<void()>;
  // Registering a name again replaces its grant.
  static void Register(std::string_view name, Grant grant);
  // Pays the grant of the name; false when there is none.
  static bool Pay(std::string_view name);

  // A rewarded-video placement and the grant it pays.
  struct Placement {
    std::string_view placement;
    std::string_view grant;
  };
  // The grant of the first placement whose text the watched video's name contains; an empty
  // placement text, contained in every name, never matches.
  static std::optional<std::string_view> GrantFor(std::string_view watched, std::span<const Placement> order);
};
