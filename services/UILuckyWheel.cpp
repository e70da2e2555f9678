#include "services/UILuckyWheel.h"

#include "frame/SoundManager.h"
#include "platform/engine/Log.h"
#include "services/GameAnalyticsManager.h"

void UILuckyWheel::Start() { SpinWheelActive = true; }

void UILuckyWheel::SpinStart(bool ADSActive) {
  if (!SpinWheelActive) return;
  // Paid spins arrive with the wheel's own screen and its price check.
  if (!ADSActive) return;
  if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::CARK_DONDURME);
  if (GameAnalyticsManager::Instance) {
    GameAnalyticsManager::Instance->AnalyticDiscover(GameAnalyticsManager::Instance->Counter_Start_LuckyWheel);
  }
  engine::Log::Info("SpinStart()");
  SpinWheelActive = false;
  ++SpinCount;
}
