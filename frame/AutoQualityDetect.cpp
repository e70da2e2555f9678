#include "frame/AutoQualityDetect.h"

#include <string>

#include "frame/AppValueController.h"
#include "frame/PersistentManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"

engine::Ref<AutoQualityDetect> AutoQualityDetect::Instance;

void AutoQualityDetect::Awake() { ClaimPersistentInstance(Instance, *this); }

void AutoQualityDetect::QualityChange() {
  using device::Device;
  Device::SetLodBias(engine::SceneManager::GetActiveSceneBuildIndex() == 0 ? 0.1f : 0.3f);

  const int stored = prefs::PlayerPrefs::GetInt("QualityIndex");
  const int levels = static_cast<int>(Device::QualityNames().size());
  if (stored < 0 || stored >= levels) {
    engine::Log::Warning("QualityChange -> AutoQualityDetect -> stored quality " + std::to_string(stored) +
                         " is not a level, clamped");
  }
  Device::SetQualityLevel(stored);

  // The first run's screen size keeps the proportion; a stored 0 (a migration writes missing
  // numbers as 0) falls back to the current screen instead of dividing by it.
  int width = AppValueController::Instance ? AppValueController::Instance->ScreenWidth : 0;
  int height = AppValueController::Instance ? AppValueController::Instance->ScreenHeight : 0;
  if (width <= 0 || height <= 0) {
    width = Device::ScreenWidth();
    height = Device::ScreenHeight();
  }
  const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.0f;

  const int memory = Device::SystemMemorySizeMB();
  int targetWidth = 1280;
  if (Device::QualityLevel() != 0 && Device::ScreenWidth() > 1920 && memory > 3000) targetWidth = 1920;
  Device::SetResolution(targetWidth, static_cast<int>(ratio * static_cast<float>(targetWidth)), true);

  // The screen keeps its size until the end of the frame, so this is still the width before
  // the request.
  const int reported = Device::ScreenWidth();
  if (reported <= veryLowDeviceWidthMinLimit && memory <= veryLowDeviceRAMMinLimit) {
    veryLowDeviceActive = true;
    if (reported < 1000) {
      Device::SetResolution(960, static_cast<int>(ratio * 960.0f), true);
    } else if (reported <= 1920) {
      Device::SetResolution(1280, static_cast<int>(ratio * 1280.0f), true);
    }
  }
  Device::SetTargetFrameRate(60);
}
