#pragma once
#include <vector>

#include "garage/GarageManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

// Showcase of the whole collection: every few seconds a random car with random parts, colours,
// camber and ride height, as previews only. Owns the car it spawned.
class CinemotionFullBody : public engine::Component {
 public:
  bool SpoilerAnimEnable = true;
  int SpoilerIndex = 0;
  bool RoofAnimEnable = true;
  bool WheelAnimEnable = true;
  bool WheelColorChangeEnable = false;
  int WheelColorMatIndex = 0;
  bool NeonAnimEnable = true;
  bool SkinAnimEnable = true;
  bool CamberAndHeight = true;
  float CamberFrontSlider = 5;
  float CamberRearSlider = 5;
  float FrontHeightSlider = 0.05f;
  float RearHeightSlider = 0.05f;
  float VehicleChangeTime = 2;
  GarageManager::CurrentVehicleData currentVehicleData;
  std::vector<float> YPosition;  // spawn height per catalogue index
  int VehicleIndexTemp = 0;

  void Start() override;
  void Update() override;

  engine::Routine VehicleShowcase();

 private:
  void Randomise(VehicleManager& car);
  void RandomSpoiler(VehicleManager& car);
  void RandomRoof(VehicleManager& car);
};
