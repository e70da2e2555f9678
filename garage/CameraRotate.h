#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The garage's orbit camera, on the camera pivot (whose transform is the camera): drag to turn
// around the target, idle auto-turn, zoom within limits, and a target pose and limits that the
// screens set and the camera eases toward.
class CameraRotate : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetObject;
  engine::Vector3 targetOffset{};
  float averageDistance = 5;
  float maxDistance = 20;
  float minDistance = 0.6f;
  float xSpeed = 200;
  float ySpeed = 200;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomSpeed = 40;
  float panSpeed = 0.3f;
  float zoomDampening = 5;
  float rotateOnOff = 1;
  float rotateOnOffTimer = 5;
  bool AutomaticRotateActive = true;
  float xDeg = 0;
  float yDeg = 0;
  float currentDistance = 0;
  float desiredDistance = 0;
  engine::Quaternion currentRotation{};
  engine::Quaternion desiredRotation{};
  engine::Quaternion rotation{};
  engine::Vector3 position{};
  float idleTimer = 0;
  float idleSmooth = 0;
  engine::Vector2 firstpoint{};
  engine::Vector2 secondpoint{};
  float xAngTemp = 0;
  float yAngTemp = 0;
  float RotateSpeed = 50;
  engine::Vector3 targetObjectStartPos{};
  engine::Vector3 targetObjectStartRot{};
  float targetObjectStartMaxDistance = 0;
  float targetObjectStartMinDistance = 0;
  engine::Vector3 targetPos{};
  engine::Vector3 targetRot{};
  float targetMaxDistance = 0;
  float targetMinDistance = 0;
  float AnimationSpeed = 3;
  bool inverseActive = false;
  bool CameraDisableRotate = false;

  void Start() override { Init(); }
  void LateUpdate() override;

  void Init();
  // The preset form: back to the start pose, both limits held at the distance. The pose passed
  // in is not used.
  void SetStaticPositionAnimator(engine::Vector3 position, engine::Vector3 rotation, float distance);
  void SetSpecificPositionAnimator(const engine::Transform& target, float distance);
  void SetDefaultPosition();
  static float ClampAngle(float angle, float min, float max);

 private:
  void EaseTarget(float frameTime);
  void ApplyRotation(float damping);
  bool MouseDrag();
  bool TouchDrag();
};
