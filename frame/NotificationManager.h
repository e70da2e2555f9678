#pragma once
#include <string>
#include <vector>

#include "frame/NotificationProperties.h"
#include "frame/NotificationType.h"
#include "frame/Notifications.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The scene's banner queue, shown one banner at a time, and three small pieces of menu state.
// A scene object: every scene that shows banners carries its own, and a scene load ends it
// with its queue and flags.
class NotificationManager : public engine::Component {
 public:
  static engine::Ref<NotificationManager> Instance;

  std::vector<NotificationProperties> notificationProperties;
  engine::Prefab UINotificationPrefab;
  engine::Ref<engine::GameObject> NotificationContent;
  std::string MultiplayerButtonUIPhotonGamePlayText = "MultiplayerButtonUIPhotonGamePlay";
  std::string NotificationDisabled = "NotificationDisabled";
  // The store opened in this scene: the menu bar hides its store dot.
  bool NotificationUIStore = false;
  // The gift button was pressed in this scene: the main menu hides its gift mark.
  bool NotificationGift = false;
  std::vector<Notifications> notifications;
  bool ShowNotificationActive = false;
  float Timer = 2;
  float tempTimer = 0;

  static constexpr double PollInterval = 0.5;
  // Added to Timer before the next banner may start.
  static constexpr double BusyMargin = 0.5;

  void Awake() override;
  void Start() override;

  // Queues a banner; the poll shows it.
  void AddNotification(NotificationType notificationType, int indexAlternative, std::string headerText,
                       std::string descText);
  // Shows one banner now and takes the first queue entry off.
  void ShowNotification(NotificationType notificationType, int indexAlternative, std::string headerText,
                        std::string descText, float time);
  void SetSaveNewNotification(std::string key, std::string value);

 private:
  engine::Routine NotificationPoll();
  engine::Routine NotificationBusy();
};
