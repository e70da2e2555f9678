/*
 * Turns a model number into the geometry of a spoiler, roof part or wheel. The number is first
 * wrapped into the part's range, then its remainders pick a kind and often its proportions, so the
 * same arguments give the same shape on each call. The functions fill one builder per material and
 * end in Finish, which moves the meshes out into the result. Nothing is cached here: each call
 * builds its meshes anew.
 */
#include "app/window/shapes/PartMeshes.h"

#include <algorithm>
#include <cmath>

#include "app/window/shapes/MeshBuilder.h"

namespace shapes {
namespace {

// A builder that got no faces yields a null pointer instead of an empty mesh, so users of a part
// must test each field. Share moves the mesh out, so the builder is spent afterwards.
std::shared_ptr<const render::MeshData> ShareOrNull(MeshBuilder& b) { return b.Empty() ? nullptr : b.Share(); }

PartMeshes Finish(MeshBuilder& paint, MeshBuilder& bare, MeshBuilder& lamps) {
  return {ShareOrNull(paint), ShareOrNull(bare), ShareOrNull(lamps)};
}

// In C++ the remainder of a negative number is not positive, hence the added count: for 17, model
// -1 gives -1, then 16, while model 17 gives 0.
int Wrap(int model, int count) { return ((model % count) + count) % count; }

}  // namespace

PartMeshes PartMeshes::Spoiler(int model) {
  const int i = Wrap(model, 17);
  // Different divisors vary kind and proportions separately: model 7 gives kind 3, width 1.37,
  // rise 0.18 and chord 0.26.
  const int kind = i % 4;
  const float width = 1.25f + 0.06f * static_cast<float>(i % 5);
  const float rise = 0.12f + 0.06f * static_cast<float>((i / 4) % 3);
  const float chord = 0.22f + 0.04f * static_cast<float>(i % 3);
  MeshBuilder paint, bare, lamps;
  auto wing = [&](float y, float z) { paint.AddBox({0, y, z}, {width, 0.04f, chord}); };
  auto uprights = [&](float y) {
    // Centred at half its height, a post reaches from the deck at 0 to the middle of the wing.
    for (float side : {-1.0f, 1.0f}) bare.AddBox({side * width * 0.33f, y / 2, 0}, {0.04f, y, 0.1f});
  };
  auto endplates = [&](float y, float tall) {
    // The extra 0.015 is half the plate's thickness, so its inner face meets the wing's tip.
    for (float side : {-1.0f, 1.0f}) bare.AddBox({side * (width / 2 + 0.015f), y, 0}, {0.03f, tall, chord + 0.08f});
  };
  switch (kind) {
    case 0:  // a wing on two posts
      wing(rise, 0);
      uprights(rise);
      break;
    case 1: {  // a lip along the deck's edge
      const float lip = 0.06f + 0.02f * static_cast<float>(i % 3);
      paint.AddTaperedBox({-width / 2, width / 2, -0.12f, 0.14f, 0, -width / 2, width / 2, -0.16f, -0.04f, lip});
      break;
    }
    case 2:  // a tall wing with end plates
      wing(rise + 0.12f, 0);
      uprights(rise + 0.12f);
      endplates(rise + 0.12f, 0.18f);
      break;
    default:  // two decks
      wing(rise, 0.04f);
      wing(rise + 0.12f, -0.06f);
      uprights(rise);
      // Centred between the decks, 0.12 apart, the plates reach 0.07 beyond the middle of each.
      endplates(rise + 0.06f, 0.26f);
      break;
  }
  return Finish(paint, bare, lamps);
}

PartMeshes PartMeshes::Roof(int model) {
  const int i = Wrap(model, 8);
  MeshBuilder paint, bare, lamps;
  switch (i) {
    case 0:  // a cargo box on feet
      paint.AddTaperedBox({-0.45f, 0.45f, -0.75f, 0.65f, 0.06f, -0.4f, 0.4f, -0.65f, 0.5f, 0.3f});
      for (float z : {-0.5f, 0.4f}) bare.AddBox({0, 0.03f, z}, {0.95f, 0.06f, 0.08f});
      break;
    case 1:  // a rack: two rails and cross bars
      for (float side : {-1.0f, 1.0f}) bare.AddBox({side * 0.5f, 0.06f, 0}, {0.05f, 0.06f, 1.3f});
      for (float z : {-0.5f, -0.17f, 0.17f, 0.5f}) bare.AddBox({0, 0.1f, z}, {1.05f, 0.03f, 0.05f});
      break;
    case 2:  // an air scoop rising to the back
      paint.AddTaperedBox({-0.28f, 0.28f, -0.4f, 0.35f, 0, -0.25f, 0.25f, -0.4f, -0.2f, 0.16f});
      bare.AddBox({0, 0.09f, -0.19f}, {0.4f, 0.1f, 0.02f});
      break;
    case 3:  // a light bar
      bare.AddBox({0, 0.08f, 0.3f}, {1.15f, 0.1f, 0.12f});
      // Lamps centred at x -0.42, -0.14, 0.14 and 0.42; their fronts reach z 0.375, past the bar's
      // at 0.36, so they are not buried in it.
      for (int k = 0; k < 4; ++k) lamps.AddBox({-0.42f + 0.28f * static_cast<float>(k), 0.08f, 0.365f}, {0.2f, 0.07f, 0.02f});
      for (float side : {-1.0f, 1.0f}) bare.AddBox({side * 0.5f, 0.02f, 0.3f}, {0.05f, 0.04f, 0.05f});
      break;
    case 4:  // a fin with an aerial
      paint.AddTaperedBox({-0.03f, 0.03f, -0.5f, 0.3f, 0, -0.01f, 0.01f, -0.5f, -0.35f, 0.2f});
      bare.AddBox({0, 0.25f, -0.45f}, {0.015f, 0.5f, 0.015f});
      break;
    case 5:  // a stripe along each side
      paint.AddBox({0, 0.02f, -0.1f}, {0.14f, 0.04f, 1.3f});
      break;
    case 6:  // a small fin each side
      paint.AddTaperedBox({-0.02f, 0.02f, -0.25f, 0.2f, 0, -0.01f, 0.01f, -0.25f, -0.1f, 0.14f});
      break;
    default:  // a vent each side
      bare.AddTaperedBox({-0.13f, 0.13f, -0.2f, 0.2f, 0, -0.11f, 0.11f, -0.2f, 0.05f, 0.07f});
      break;
  }
  return Finish(paint, bare, lamps);
}

PartMeshes PartMeshes::Wheel(int model, float radius, bool coarse) {
  const int i = Wrap(model, 60);
  auto sides = [coarse](int n) { return coarse ? std::max(6, n / 2) : n; };
  const int kind = i % 5;
  const int extra = (i / 5) % 3;
  constexpr float kTyreWidth = 0.24f;
  MeshBuilder rim, tyre, barrel;
  tyre.AddCylinder({}, 0, radius, kTyreWidth, sides(20));
  const float rimRadius = radius * 0.68f;
  // The tyre is a closed cylinder, so the rim must be wider to show: it stands 0.01 proud on each
  // side, with the barrel between them and the hub outermost.
  const float face = kTyreWidth + 0.02f;
  // Far off the dark barrel and the hub are lost in the tyre's own dark face.
  if (!coarse) {
    barrel.AddCylinder({}, 0, rimRadius, kTyreWidth + 0.005f, 16);
    rim.AddCylinder({}, 0, radius * 0.16f, face + 0.01f, 10);
  }
  auto spokes = [&](int count, float thick) {
    constexpr float kTwoPi = 6.28318530718f;
    for (int k = 0; k < count; ++k) {
      const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(count);
      const engine::Vector3 dir{0, std::cos(a), std::sin(a)};
      const engine::Vector3 across{0, -std::sin(a), std::cos(a)};
      const float mid = rimRadius * 0.55f;
      // The box takes half-lengths: a middle at 0.55 and a half-length of 0.45 make each spoke run
      // from 0.1 to 1.0 of the rim's radius.
      rim.AddOrientedBox(dir * mid, {face / 2, 0, 0}, dir * (rimRadius * 0.45f), across * (thick / 2));
    }
  };
  switch (kind) {
    case 0: rim.AddCylinder({}, 0, rimRadius * (1 - 0.07f * static_cast<float>(extra)), face, sides(18)); break;  // a disc
    case 1: spokes(5 + extra, radius * 0.16f); break;            // a few broad spokes
    case 2: spokes(10 + 2 * extra, radius * 0.06f); break;       // many fine spokes
    case 3: spokes(3 + extra, radius * 0.3f); break;              // three to five blades
    default:                                                     // a deep dish with a cap
      // At 0.5 to 0.6 of the wheel's radius the dish stays inside the barrel's 0.68, leaving a
      // dark ring round it up close.
      rim.AddCylinder({}, 0, radius * (0.5f + 0.05f * static_cast<float>(extra)), face, sides(16));
      break;
  }
  return Finish(rim, tyre, barrel);
}

}  // namespace shapes
