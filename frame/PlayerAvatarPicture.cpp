#include "frame/PlayerAvatarPicture.h"

#include <charconv>
#include <memory>
#include <string>

#include "platform/engine/World.h"

void ShowPlayerAvatar(const AppValueController& values, ui::Image* image) {
  const std::string& text = values.playerData.AvatarIndex;
  if (!image || text.empty()) return;
  int index = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, index);
  if (ec != std::errc() || ptr != end) return;
  if (index < 0 || index >= static_cast<int>(values.ProfileAvatarsNameList.size())) return;
  const std::string path =
      values.PlayerAvatarResourcesFolderName + "/" + values.ProfileAvatarsNameList[static_cast<size_t>(index)];
  image->sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(path));
}
