/*
 * Sets up the garage view in two independent halves: one hangs an orbit target and a camera pivot
 * under the garage object and hands the pivot and its presets to the manager, the other registers
 * a screen builder whose one button leads back.
 */
#include "content/GarageTemplates.h"

#include <string>

#include "content/TemplateBuilder.h"
#include "frame/UIPrefabNames.h"
#include "garage/CameraRotate.h"
#include "garage/GarageManager.h"
#include "garage/UIMenuCameraFree.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {

void AddGarageCamera(engine::World& world, GarageManager& garage) {
  // The orbit circles the car's middle; the cars stand at (0, 1, 0).
  auto& target = world.CreateObject("CameraTarget", &garage.transform());
  target.transform().localPosition = {0, 1, 0};

  auto& pivot = world.CreateObject("CameraPivot", &garage.transform());
  // From 2.5 up and 5 back, the target at height 1 lies about 17 degrees below level (1.5 over 5),
  // so the 15 degree tilt keeps it near the middle of the view.
  pivot.transform().localPosition = {0, 2.5f, -5};
  pivot.transform().localRotation = engine::Quaternion::Euler(15, 0, 0);
  auto& orbit = pivot.AddComponent<CameraRotate>();
  orbit.targetObject = &target;
  garage.CameraPivot = &pivot;

  // All three presets repeat the pivot's starting pose, so a change to that pose has to be made
  // here as well.
  garage.cameraPositions = {
      {"Menu", CameraPositionsID::CameraMenu, false, {0, 2.5f, -5}, {15, 0, 0}},
      {"CarShop", CameraPositionsID::CameraCarShop, false, {0, 2.5f, -5}, {15, 0, 0}},
      {"ModificationColor", CameraPositionsID::CameraModificationColor, true, {0, 2.5f, -5}, {15, 0, 0}},
  };
}

void RegisterGarageTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::MenuCameraFree), [](engine::GameObject& root) {
    AddAnimation(root, kScreenIntro, kScreenOutro);
    auto& screen = root.AddComponent<UIMenuCameraFree>();
    // In the top left corner, clear of the car the player turns the view round.
    ButtonParts back = AddButton(root, "BackButton", 0, 0);
    PlaceAt(back.object, {0, 1}, {110, 100}, {40, -40});
    // The lambda may hold the screen by reference because the button is a child of the object that
    // carries it.
    back.button.onClick.AddListener(screen, [&screen] { screen.BackButton(); });
    AddTextLabel(back.object, "BackText", "<");
  });
}

}  // namespace content
