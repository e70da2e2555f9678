#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/TemplateBuilder.h"
#include "driving/DrivingScreen.h"
#include "frame/GUISkin.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

// The parts every driving screen template shares, on the 1920 x 1080 canvas with the origin at
// its centre.
namespace content {

// A child of `parent` at (x, y) with a box of w x h.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h);

// An icon button `size` across; its press calls `press` on the screen while the screen lives.
engine::GameObject& AddIconButton(engine::GameObject& parent, const std::string& name, float x, float y,
                                  const engine::Object& owner, std::function<void()> press, ImageLists& look,
                                  float size = 110);

// Under `normal` (the driving group): the speedometer and readouts, pedals, steering widgets,
// gear panel, belt, engine, light, indicator, horn, music, camera and pause buttons.
void BuildDrivingControls(engine::GameObject& normal, DrivingScreen& screen, ImageLists& controls, ImageLists& buttons);

// The photo mode group under `root`, hidden: back, hide, zoom, cinematic and fixed views.
void BuildDrivingPhotoPanels(engine::GameObject& root, DrivingScreen& screen, ImageLists& look);

// The camera button's chase views: near, far and high, low and wide.
std::vector<DrivingScreen::CameraMode> DrivingCameraPresets();

}  // namespace content
