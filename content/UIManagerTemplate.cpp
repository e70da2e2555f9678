/*
 * Builds the object tree that screens and popups are shown in, and the manager that runs it. The
 * layer objects are made first, because the manager is then given references to them along with
 * its screen table and palette. Both the order of the layers and the order of the two lists carry
 * meaning: siblings draw in creation order, and list positions follow the enum values.
 */
#include "content/UIManagerTemplate.h"

#include <string>

#include "frame/UIManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/ui/Blocker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

namespace {

// In ColorPalette order: screens read positions 1, 4, 9 and 12 (green, white, orange, light
// grey) directly.
const UIColorList kPalette[] = {
    {"DarkBlue", ColorPalette::DarkBlue, {0.09f, 0.13f, 0.24f, 1}},
    {"Green", ColorPalette::Green, {0.30f, 0.78f, 0.35f, 1}},
    {"Grey", ColorPalette::Grey, {0.50f, 0.50f, 0.52f, 1}},
    {"Pink", ColorPalette::Pink, {0.94f, 0.38f, 0.62f, 1}},
    {"White", ColorPalette::White, {1, 1, 1, 1}},
    {"LightBlue", ColorPalette::LightBlue, {0.36f, 0.72f, 0.96f, 1}},
    {"Black", ColorPalette::Black, {0, 0, 0, 1}},
    {"Red", ColorPalette::Red, {0.90f, 0.22f, 0.21f, 1}},
    {"GreyBlue", ColorPalette::GreyBlue, {0.34f, 0.42f, 0.52f, 1}},
    {"Orange", ColorPalette::Orange, {1, 0.60f, 0.10f, 1}},
    {"Yellow", ColorPalette::Yellow, {1, 0.85f, 0.10f, 1}},
    {"Blue", ColorPalette::Blue, {0.16f, 0.45f, 0.90f, 1}},
    {"GreyLight", ColorPalette::GreyLight, {0.80f, 0.80f, 0.82f, 1}},
    {"GreyLightEkstra", ColorPalette::GreyLightEkstra, {0.92f, 0.92f, 0.93f, 1}},
};

}  // namespace

void BuildUIManager(engine::GameObject& root) {
  engine::World& world = root.world();
  auto& canvas = root.AddComponent<ui::Canvas>();
  canvas.sortingOrder = 10;
  auto& scaler = root.AddComponent<ui::CanvasScaler>();
  // The same design size that the pixel constants in TemplateBuilder.h are written for.
  scaler.referenceResolution = {1920, 1080};

  // Drawn in this order: the current screen, then the popup over it.
  auto& screens = world.CreateObject("UIPrefabCreateTransform", &root.transform());
  // Has to be created after the screen layer, or popups would be drawn beneath the screen.
  auto& popups = world.CreateObject("UIPopupPrefabCreateTransform", &root.transform());
  // Every popup covers the screen with its backdrop: the screen under it cannot be pressed.
  popups.AddComponent<ui::Blocker>().eachChild = true;
  auto& staging = world.CreateObject("UITempTransform", &root.transform());
  world.CreateObject("SafeArea", &root.transform());

  auto& manager = root.AddComponent<UIManager>();
  // Must stay equal to the folder part of UIPath, under which the templates are registered.
  manager.UIResourcesFolderName = "UI";
  manager.UIPrefabCreateTransform = &screens;
  manager.UIPopupPrefabCreateTransform = &popups;
  manager.UITempTransform = &staging;
  manager.canvasScaler = &scaler;
  constexpr int kIds = engine::EnumCount<UIPrefabNames>();
  manager.UIPrefab.reserve(kIds);
  // Runs through the ids in value order, so the entry at position n belongs to the id with value
  // n.
  for (int id = 0; id < kIds; ++id) {
    const auto value = static_cast<UIPrefabNames>(id);
    const std::string name(engine::EnumName(value));
    // None shows nothing: its entry names no template.
    manager.UIPrefab.push_back({name, value, nullptr, value == UIPrefabNames::None ? std::string() : name});
  }
  // Copies the palette in the order of kPalette, so a colour added there must go at its enum
  // position or the fixed positions shift.
  manager.gUIController.uIColorLists.assign(std::begin(kPalette), std::end(kPalette));
}

engine::Prefab UIManagerTemplate() { return engine::MakePrefab("UIManager", BuildUIManager); }
