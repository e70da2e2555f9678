#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"

// The end screen of a career attempt: success or failure, the money of the attempt, the
// season's progress and rewards, the triple-reward video, and after a 3 s countdown the next
// button (the next level after a win, the same level after a loss). A season-completing win
// shows the season button instead of the garage and next buttons.
class UIGameEnd : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> AwardsText;
  engine::Ref<ui::Text> ComplateRewardText;
  engine::Ref<ui::Text> AccidentRewardText;
  engine::Ref<ui::Text> TotalCreditsText;
  engine::Ref<ui::Text> SeasonAwardsText;
  engine::Ref<ui::Text> FoldYourText;
  engine::Ref<ui::Text> CreditsText;
  engine::Ref<ui::Text> EarnText;
  engine::Ref<ui::Text> WatchADSText;
  engine::Ref<ui::Text> GoGarageText;
  engine::Ref<ui::Text> CongratulationsText;
  engine::Ref<ui::Text> SeasonComplatedText;
  engine::Ref<ui::Text> SuccessText;
  engine::Ref<ui::Text> X3NowText;
  engine::Ref<ui::Text> X3Text;
  engine::Ref<ui::Text> SeasonText;
  engine::Ref<ui::Text> SeasonComplateText;
  engine::Ref<ui::Text> ComplateRewardCountText;
  engine::Ref<ui::Text> AccidentRewardCountText;
  engine::Ref<ui::Text> TotalCreditsCountText;
  engine::Ref<ui::Text> SeasonAwardsGoldCountText;
  engine::Ref<ui::Text> SeasonAwardsMoneyCountText;
  engine::Ref<ui::Text> TotalEarnText;
  engine::Ref<ui::Text> FoldingText;
  engine::Ref<ui::Text> NextText;
  engine::Ref<ui::Slider> SeasonComplateSlider;
  engine::Ref<engine::GameObject> GreenBGWatchAds;
  engine::Ref<engine::GameObject> GarageButtonGameobject;
  engine::Ref<engine::GameObject> NextButtonGameobject;
  engine::Ref<engine::GameObject> SeasonUnlockButtonGameobject;
  int levelIndex = 0;
  int seasonIndex = 0;
  int currentSeasonIndex = 0;
  float seasonProgress = 0;
  bool SeasonUnlock = false;
  // The countdown has ended: the next button works.
  bool timerActive = false;
  float TimerNext = 3;
  engine::Ref<ui::Image> WhiteNextBG;
  engine::Color GUISkinWhite;
  engine::Color GUISkinOrange;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Repaints the texts, the money and the state of the triple-reward offer; the triple-reward
  // grant calls it again.
  void UIUpdate();
  void SetLanguage();
  void UIGame();

  void NextButton();
  engine::Routine FakeLoadingAndShowADS();
  void WatchRewardADSButton();
  void GarageButton();
  void SeasonUnlockButton();

  // While the screen shows, the chase view stands high behind the parked car, over the cars
  // parked round it, whatever view the player drove in: nothing stands between it and the car,
  // which stays clear of the card at the screen's right.
  static constexpr float kEndCameraHeight = 5.5f;
  static constexpr float kEndCameraDistance = 9;

 private:
  void FrameCar();
  void UnframeCar();

  struct CameraPose {
    engine::Ref<vehicle::VehicleCamera> camera;
    vehicle::VehicleCameraMode mode = vehicle::VehicleCameraMode::Chase;
    float height = 0, distance = 0;
  };
  CameraPose driving_;
};
