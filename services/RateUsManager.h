#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The review prompt: asked for once per run, at the second return to the menu scene, until one
// review flow has completed without error ("RateUs" stored); after that never again.
class RateUsManager : public engine::Component {
 public:
  static engine::Ref<RateUsManager> Instance;

  std::string RateUsText = "RateUs";
  int RateUsShowLimit = 2;
  // Menu-scene loads counted in this run; the one the start-up runs in is not counted.
  int RateUsCountdown = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The scene-loaded notification; only the menu scene (0) counts.
  void OnSceneFinishedLoading(int buildIndex);
  void RateUsShow();
  engine::Routine requireRate();

 private:
  int sceneLoadedListener_ = 0;
};
