#pragma once
#include <array>
#include <string_view>

#include "platform/engine/ResourceStore.h"

namespace content {

// The avatar pictures, registered at "PlayerProfile/<name>"; the configuration holder's
// ProfileAvatarsNameList names the same pictures in the same order.
inline constexpr std::array<std::string_view, 12> kAvatarPictureNames = {
    "Avatar_01", "Avatar_02", "Avatar_03", "Avatar_04", "Avatar_05", "Avatar_06",
    "Avatar_07", "Avatar_08", "Avatar_09", "Avatar_10", "Avatar_11", "Avatar_12"};

// The settings and credits popups, the privacy consent screen, the app-update popup, the
// confirmation and one-button popups and the avatar chooser, at "UI/<id name>", and the
// avatar pictures.
void RegisterSettingsPrivacyAvatarTemplates(engine::ResourceStore& store);

}  // namespace content
