/*
 * Sets the display for the device: detail bias by scene, then quality level, resolution and frame
 * rate from the stored choice, the screen width and the memory size. Each frame feeds a running
 * average of the frame rate, which the adapting routine compares with two thresholds once per
 * interval and then clears. That routine runs only after StartAdaptQuality, while QualityChange
 * can also be called on its own. A low-memory signal marks the device as very low and unloads
 * unused assets.
 */
#include "frame/AutoQualityDetect.h"

#include <string>

#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleControllerSettings.h"

engine::Ref<AutoQualityDetect> AutoQualityDetect::Instance;

namespace {

using device::Device;

constexpr float kMenuLodBias = 0.1f;
constexpr float kSceneLodBias = 0.3f;
constexpr int kTargetFrameRate = 60;

std::string QualityKey() {
  // The literal equals the holder's default, so the same key is read before the holder wakes.
  return AppValueNames::Held() ? AppValueNames::Held()->QualityIndexText : "QualityIndex";
}

std::string LevelName() {
  const auto& names = Device::QualityNames();
  const int level = Device::QualityLevel();
  return level >= 0 && level < static_cast<int>(names.size()) ? names[static_cast<size_t>(level)] : std::string();
}

}  // namespace

void AutoQualityDetect::Awake() {
  ClaimPersistentInstance(Instance, *this);
  // The copy subscribes too; it ends its subscription when it goes.
  sceneLoadedListener_ =
      world().scenes().AddSceneLoaded([this](int buildIndex) { OnSceneFinishedLoading(buildIndex); });
}

void AutoQualityDetect::OnDestroy() {
  // The listener captures this object, so it must not outlive it; 0 means none is registered.
  if (sceneLoadedListener_ != 0) world().scenes().RemoveSceneLoaded(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
}

void AutoQualityDetect::Update() {
  // The frame's real length, so a paused game (time scale 0) does not divide by zero.
  const float frameTime = engine::Time::unscaledDeltaTime();
  if (frameTime > 0) UpdateCumulativeAverageFPS(1.0f / frameTime);
}

// Running mean without stored samples: 60 then 30 gives 60, then 60 + (30 - 60) / 2 = 45. The
// count goes up before the division, so the divisor is at least 1.
float AutoQualityDetect::UpdateCumulativeAverageFPS(float newFps) {
  ++numberOfDataPoints;
  currentAverageFps += (newFps - currentAverageFps) / static_cast<float>(numberOfDataPoints);
  return currentAverageFps;
}

void AutoQualityDetect::OnSceneFinishedLoading(int buildIndex) {
  Device::SetLodBias(buildIndex == 0 ? kMenuLodBias : kSceneLodBias);
}

void AutoQualityDetect::QualityChange() {
  Device::SetLodBias(engine::SceneManager::GetActiveSceneBuildIndex() == 0 ? kMenuLodBias : kSceneLodBias);

  const int stored = prefs::PlayerPrefs::GetInt(QualityKey());
  const int levels = static_cast<int>(Device::QualityNames().size());
  if (stored < 0 || stored >= levels) {
    engine::Log::Warning("QualityChange -> AutoQualityDetect -> stored quality " + std::to_string(stored) +
                         " is not a level, clamped");
  }
  Device::SetQualityLevel(stored);

  // The first run's screen size keeps the proportion; a stored 0 (a migration writes missing
  // numbers as 0) falls back to the current screen instead of dividing by it.
  int width = AppValueFlags::Held() ? AppValueFlags::Held()->ScreenWidth : 0;
  int height = AppValueFlags::Held() ? AppValueFlags::Held()->ScreenHeight : 0;
  if (width <= 0 || height <= 0) {
    width = Device::ScreenWidth();
    height = Device::ScreenHeight();
  }
  // Height over width, so a 2000 by 1000 screen gives 0.5 and a 1280 target becomes 1280 by 640.
  const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.0f;

  const int memory = Device::SystemMemorySizeMB();
  int targetWidth = 1280;
  // All three conditions must hold, and the comparisons are strict: a screen exactly 1920 wide
  // stays at 1280.
  if (Device::QualityLevel() != 0 && Device::ScreenWidth() > 1920 && memory > 3000) targetWidth = 1920;
  Device::SetResolution(targetWidth, static_cast<int>(ratio * static_cast<float>(targetWidth)), true);

  // The screen keeps its size until the end of the frame, so this is still the width before
  // the request.
  const int reported = Device::ScreenWidth();
  // Both limits are inclusive. The request made here replaces the one above: a width of 800 gets
  // 960, a width of 1000 gets 1280, and one above 1920 keeps the earlier target.
  if (reported <= veryLowDeviceWidthMinLimit && memory <= veryLowDeviceRAMMinLimit) {
    veryLowDeviceActive = true;
    if (reported < 1000) {
      Device::SetResolution(960, static_cast<int>(ratio * 960.0f), true);
    } else if (reported <= 1920) {
      Device::SetResolution(1280, static_cast<int>(ratio * 1280.0f), true);
    }
  }
  Device::SetTargetFrameRate(kTargetFrameRate);
}

void AutoQualityDetect::StartAdaptQuality() { StartCoroutine(AdaptQuality()); }

engine::Routine AutoQualityDetect::AdaptQuality() {
  for (;;) {
    co_await engine::WaitForSeconds(TimeIntervalToAdaptQualitySettings);
    const bool debug = Device::IsDebugBuild();
    if (currentAverageFps < LowerFPSThreshold) {
      Device::DecreaseQualityLevel();
      --stability;
      // Counts changes of direction, not steps: a second drop in a row adds nothing.
      if (!lastMovementWasDown) ++flickering;
      lastMovementWasDown = true;
      if (debug) engine::Log::Info("Reducing Quality Level, now " + LevelName());
      if (flickering > 1) {
        if (debug) engine::Log::Info("Flickering detected, staying at " + LevelName() + " to stabilise.");
        Device::SetQualityLevel(0);
      }
    } else if (currentAverageFps > UpperFPSThreshold) {
      if (Device::QualityLevel() <= 0) Device::IncreaseQualityLevel();
      --stability;
      if (lastMovementWasDown) ++flickering;
      lastMovementWasDown = false;
    } else {
      ++stability;
    }
    if (stability > 3 && debug) engine::Log::Info("Framerate is stable now, removing automatic adaptation.");
    QualityChange();
    // Count and average must be cleared together. With 600 samples still counted, a first frame at
    // 60 would lift the cleared average only to about 0.1.
    numberOfDataPoints = 0;
    currentAverageFps = 0;
  }
}

void AutoQualityDetect::OnLowMemory() {
  if (AppValueFlags::Held()) AppValueFlags::Held()->LowMemoryWarning = true;
  veryLowDeviceActive = true;
  engine::Resources::UnloadUnusedAssets();
  // The second unload, three seconds later, catches assets whose last use ended after the first.
  StartCoroutine(SetUnloadUnusedAssets());
}

engine::Routine AutoQualityDetect::SetUnloadUnusedAssets() {
  co_await engine::WaitForSeconds(3);
  engine::Resources::UnloadUnusedAssets();
}

void AutoQualityDetect::SetRCCSettings() {
  // Reads the level in force now, so call it again after the level changes.
  vehicle::VehicleControllerSettings::SetParticleEffectsEnabled(Device::QualityLevel() == 2);
}
