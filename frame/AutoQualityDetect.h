#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The persistent manager of the rendering budget: quality level, resolution cap, the very-low
// device rule, the level-of-detail bias per scene and the frame-rate target. It also carries a
// frame-rate average with an adaptation routine and a low-memory reaction, which nothing in
// the game starts.
class AutoQualityDetect : public engine::Component {
 public:
  static engine::Ref<AutoQualityDetect> Instance;

  int numberOfDataPoints = 0;
  float currentAverageFps = 0;
  float TimeIntervalToAdaptQualitySettings = 10;
  float LowerFPSThreshold = 30;
  float UpperFPSThreshold = 50;
  int stability = 0;
  bool lastMovementWasDown = false;
  int flickering = 0;
  // Only ever turns on: the menus and the garage then keep one car model at a time.
  bool veryLowDeviceActive = false;
  int veryLowDeviceWidthMinLimit = 1920;
  int veryLowDeviceRAMMinLimit = 4500;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Applies the stored "QualityIndex", the resolution for it, the very-low rule, the bias and
  // the frame-rate target.
  void QualityChange();
  // The bias of the loaded scene: 0.1 for the menu scene, 0.3 for every other.
  void OnSceneFinishedLoading(int buildIndex);
  void StartAdaptQuality();
  engine::Routine AdaptQuality();
  // Adds one frame rate to the average; returns the new average.
  float UpdateCumulativeAverageFPS(float newFps);
  void OnLowMemory();
  engine::Routine SetUnloadUnusedAssets();
  // The vehicle controller's particle effects only at the high level.
  void SetRCCSettings();

 private:
  int sceneLoadedListener_ = 0;
};
