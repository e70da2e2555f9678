/*
 * Parses the player's stored avatar index, checks it against the name list and sets the image's
 * sprite from resources. The checks before the load return without touching the image.
 */
#include "frame/PlayerAvatarPicture.h"

#include <charconv>
#include <memory>
#include <string>

#include "platform/engine/World.h"

void ShowPlayerAvatar(const AppValueNames& names, const AppValuePlayerRecord::PlayerData& player, ui::Image* image) {
  const std::string& text = player.AvatarIndex;
  if (!image || text.empty()) return;
  int index = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, index);
  // Both tests are needed: "12a" parses as 12 without an error but stops short of the end.
  if (ec != std::errc() || ptr != end) return;
  if (index < 0 || index >= static_cast<int>(names.ProfileAvatarsNameList.size())) return;
  const std::string path =
      names.PlayerAvatarResourcesFolderName + "/" + names.ProfileAvatarsNameList[static_cast<size_t>(index)];
  image->sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(path));
}
