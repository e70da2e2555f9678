/*
 * Turns a car's body measures into one mesh per material, with x across, y up and +z towards the
 * nose. Build fills a separate MeshBuilder for each material and shares the result into CarMeshes.
 * Paint, glass and roof get the paint box before their first shape, because texture coordinates
 * are worked out as corners are added. Cabin sections taken at several heights keep glass, roof
 * and pillars in line.
 */
#include "app/window/shapes/CarMeshes.h"

#include <vector>

#include "app/window/shapes/MeshBuilder.h"

namespace shapes {
namespace {

struct Rect {
  float x0, x1, z0, z1;
};

// The section is centred on x = 0; its rear becomes z0 and its front z1, which the pillars rely
// on.
Rect CabinAt(const CarBodyShape& s, float y) {
  const CarBodyShape::Section c = s.CabinAt(y);
  return {-c.half, c.half, c.rear, c.front};
}

void Panel(MeshBuilder& b, const Rect& bottom, float y0, const Rect& top, float y1) {
  b.AddTaperedBox({bottom.x0, bottom.x1, bottom.z0, bottom.z1, y0, top.x0, top.x1, top.z0, top.z1, y1});
}

}  // namespace

CarMeshes CarMeshes::Build(const CarBodyShape& s, const engine::Vector3& paintCenter,
                           const engine::Vector3& paintSize) {
  CarMeshes out;
  out.shape = s;
  const float h = s.length / 2, w = s.width / 2, cl = s.clearance;

  MeshBuilder paint;
  paint.SetPaintBox(paintCenter, paintSize);
  // The side outline: underside, nose, hood up to the windscreen, the cabin's foot, the tail.
  const std::vector<engine::Vector2> outline = {
      {-h + 0.12f, cl},           {h - 0.12f, cl},        {h, cl + 0.12f},
      {h, s.noseHeight - 0.08f},  {h - 0.1f, s.noseHeight}, {s.cabinFront, s.beltLine},
      {s.cabinRear, s.beltLine},  {-h + 0.04f, s.tailHeight}, {-h, s.tailHeight - 0.1f},
      {-h, cl + 0.12f},
  };
  paint.AddPrism(outline, -w, w);
  out.paint = paint.Share();

  // The glass ends 0.03 above the roof's foot, inside the roof slab, so no gap shows at the seam.
  const float glassTop = s.height - 0.05f;
  const float roofFoot = s.height - 0.08f;
  const Rect foot = CabinAt(s, s.beltLine - 0.02f);
  MeshBuilder glass;
  glass.SetPaintBox(paintCenter, paintSize);
  Panel(glass, foot, s.beltLine - 0.02f, CabinAt(s, glassTop), glassTop);
  out.glass = glass.Share();

  MeshBuilder roof;
  roof.SetPaintBox(paintCenter, paintSize);
  Panel(roof, CabinAt(s, roofFoot), roofFoot, CabinAt(s, s.height), s.height);
  // The pillars carry the roof down to the body at the glass's corners and between the doors:
  // without them the see-through cabin leaves the roof floating.
  const Rect low = foot, high = CabinAt(s, roofFoot);
  const float post = 0.07f, proud = 0.01f;
  for (float side : {-1.0f, 1.0f}) {
    auto pillar = [&](float lowZ, float highZ) {
      auto at = [&](const Rect& r, float z) {
        const float x = side < 0 ? r.x0 : r.x1;
        // A post reaches 0.01 outside the glass and 0.07 inside it: a glass edge at x = -0.7 gives
        // -0.71 to -0.63. Flush faces would flicker.
        return Rect{side < 0 ? x - proud : x - post, side < 0 ? x + post : x + proud, z - post / 2, z + post / 2};
      };
      Panel(roof, at(low, lowZ), s.beltLine - 0.02f, at(high, highZ), roofFoot);
    };
    // Moved in by half a post, so its front face ends level with the glass edge.
    pillar(low.z1 - post / 2, high.z1 - post / 2);  // at the windscreen
    pillar(low.z0 + post / 2, high.z0 + post / 2);  // at the rear window
    pillar((low.z0 + low.z1) / 2, (high.z0 + high.z1) / 2);  // between the doors
  }
  out.roof = roof.Share();

  MeshBuilder trim;
  MeshBuilder chrome;
  // Without chrome bumpers nothing is added to chrome, so out.chrome stays null and its users must
  // allow for that.
  MeshBuilder& bumpers = s.chromeBumpers ? chrome : trim;
  bumpers.AddBox({0, cl + 0.16f, h + 0.01f}, {s.width - 0.06f, 0.16f, 0.12f});
  bumpers.AddBox({0, cl + 0.16f, -h - 0.01f}, {s.width - 0.06f, 0.16f, 0.12f});
  // The grille between the lamps.
  trim.AddBox({0, s.noseHeight - 0.2f, h + 0.005f}, {s.width * 0.36f, 0.12f, 0.04f});
  if (s.cladding) {
    for (float side : {-1.0f, 1.0f}) trim.AddBox({side * (w + 0.01f), cl + 0.08f, 0}, {0.04f, 0.16f, s.length - 0.3f});
  }
  out.trim = trim.Share();
  if (!chrome.Empty()) out.chrome = chrome.Share();

  MeshBuilder head, tail;
  for (float side : {-1.0f, 1.0f}) {
    // Centre h - 0.01 plus half the 0.06 depth leaves the lamp 0.02 proud of the nose.
    head.AddBox({side * (w - 0.28f), s.noseHeight - 0.17f, h - 0.01f}, {0.34f, 0.1f, 0.06f});
    tail.AddBox({side * (w - 0.25f), s.tailHeight - 0.2f, -h + 0.01f}, {0.3f, 0.1f, 0.06f});
  }
  out.headlights = head.Share();
  out.taillights = tail.Share();
  out.cabin = CabinInterior::Build(s);
  return out;
}

}  // namespace shapes
