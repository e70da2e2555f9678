#pragma once
#include "platform/engine/Asset.h"
#include "platform/engine/World.h"

namespace content {

// The banner: two layouts (text only; header and text), each with its picture, coming in and
// going out with a short animation whose ends drive the banner's lifetime.
engine::Prefab NotificationBannerTemplate();
// The toast: a message on a tinted background, animated like the banner.
engine::Prefab ToastTemplate();

// The scene's banner manager and toast controller with their canvases and templates. Every
// scene builder whose scene shows banners or toasts calls it once.
void AddNotificationManagers(engine::World& world);

}  // namespace content
