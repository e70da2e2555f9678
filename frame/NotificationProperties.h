#pragma once
#include <memory>
#include <string>

#include "frame/NotificationType.h"
#include "platform/engine/Asset.h"

// Design data of one banner type. The manager picks the entry by list position; the entry's
// own type is only a label.
struct NotificationProperties {
  std::string Name;
  ::NotificationType NotificationType = ::NotificationType::Default;
  std::shared_ptr<const engine::Sprite> NotificationSprite;
};
