#include "frame/NotificationManager.h"

#include <memory>
#include <string>
#include <utility>

#include "frame/SoundID.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/UINotificationPrefab.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"

engine::Ref<NotificationManager> NotificationManager::Instance;

void NotificationManager::Awake() {
  if (!Instance) Instance = this;
}

void NotificationManager::Start() { StartCoroutine(NotificationPoll()); }

void NotificationManager::AddNotification(NotificationType notificationType, int indexAlternative,
                                          std::string headerText, std::string descText) {
  notifications.push_back({notificationType, indexAlternative, std::move(headerText), std::move(descText)});
}

void NotificationManager::ShowNotification(NotificationType notificationType, int indexAlternative,
                                           std::string headerText, std::string descText, float time) {
  if (notificationProperties.empty()) return;
  const auto position = static_cast<long long>(notificationType);
  std::shared_ptr<const engine::Sprite> sprite;
  if (position >= 0 && position < static_cast<long long>(notificationProperties.size())) {
    sprite = notificationProperties[static_cast<size_t>(position)].NotificationSprite;
  } else {
    // A design error; the banner still shows, so the queue behind it keeps moving.
    engine::Log::Warning("NotificationManager has no banner properties for type " +
                         std::to_string(position));
  }
  engine::GameObject* banner = world().Instantiate(UINotificationPrefab, NotificationContent.get()
                                                                            ? &NotificationContent->transform()
                                                                            : nullptr);
  // Without a template nothing shows and the entry stays queued, as with no properties.
  if (!banner) return;
  if (auto* view = banner->GetComponent<::UINotificationPrefab>()) {
    view->Init(indexAlternative, std::move(headerText), std::move(descText), std::move(sprite), time);
  }
  if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::ACHIVEMENT_UNLOCKED);
  StartCoroutine(NotificationBusy());
}

void NotificationManager::SetSaveNewNotification(std::string key, std::string value) {
  prefs::PlayerPrefs::SetString(key, value);
}

namespace {

// The loading screen covers every banner: one queued then waits until it closes.
bool UnderLoadingScreen() {
  const UILoading* loading = UILoading::Instance.get();
  return loading && loading->Shown();
}

}  // namespace

engine::Routine NotificationManager::NotificationPoll() {
  while (true) {
    if (!notifications.empty() && !ShowNotificationActive && !UnderLoadingScreen()) {
      const Notifications next = notifications.front();
      ShowNotification(next.notificationType, next.IndexAlternativeIndex, next.HeaderText, next.DescText, Timer);
    }
    co_await engine::WaitForSeconds(PollInterval);
    // Look after the frame's routines have run: a busy time that ends on a poll's frame then
    // lets that poll show the next banner, Timer + 0.5 s after the last one.
    co_await engine::EndOfFrame{};
  }
}

engine::Routine NotificationManager::NotificationBusy() {
  if (!notifications.empty()) notifications.erase(notifications.begin());
  ShowNotificationActive = true;
  co_await engine::WaitForSeconds(static_cast<double>(Timer) + BusyMargin);
  ShowNotificationActive = false;
}
