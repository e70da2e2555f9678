#pragma once
#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "platform/ui/Image.h"

// Shows in `image` the avatar that `player` names: the entry of
// ProfileAvatarsNameList at the decimal AvatarIndex, loaded from the avatar folder. An empty
// index, one that is not a number or one outside the list leaves the image as designed; a name
// the resources lack leaves it without a picture.
void ShowPlayerAvatar(const AppValueNames& names, const AppValuePlayerRecord::PlayerData& player, ui::Image* image);
