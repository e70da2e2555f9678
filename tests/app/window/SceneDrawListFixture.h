#pragma once
// A game world with its content, a scene draw list over it, and readings of the drawn frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/SceneSource.h"
#include "app/window/SceneDrawList.h"
#include "frame/VehicleCatalogue.h"
#include "platform/engine/World.h"
#include "platform/render/Frame.h"
#include "tests/support/GameFixture.h"

namespace scene_draw_test {

inline float Dot(const engine::Vector3& a, const engine::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline bool Near(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 1e-4f) {
  return engine::Vector3::Distance(a, b) <= tolerance;
}

inline bool SameColour(const engine::Color& a, const engine::Color& b, float tolerance = 1e-4f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// A mesh vertex where the draw puts it in the world.
inline engine::Vector3 WorldPoint(const render::MeshDraw& d, const engine::Vector3& local) {
  const engine::Vector3 scaled{local.x * d.pose.scale.x, local.y * d.pose.scale.y, local.z * d.pose.scale.z};
  return d.pose.position + d.pose.rotation * scaled;
}

struct Bounds {
  engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void Add(const engine::Vector3& p) {
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
  }
  engine::Vector3 Size() const { return hi - lo; }
};

inline Bounds WorldBounds(const std::vector<const render::MeshDraw*>& draws) {
  Bounds b;
  for (const render::MeshDraw* d : draws) {
    for (const render::Vertex& v : d->mesh->vertices) b.Add(WorldPoint(*d, v.position));
  }
  return b;
}

// The game's description of its scene and the window's drawing of it, made together as the
// window front end makes them.
struct DescribedScene {
  explicit DescribedScene(engine::World& world) : source(world) {}
  void Build(int width, int height, std::vector<render::Scene3D>& scenes) {
    source.Fill(description);
    list.Build(description, width, height, scenes);
  }
  app::SceneSource source;
  app::SceneDescription description;
  app::SceneDrawList list;
};

struct SceneDrawListFixture : ::testing::Test {
  testing_support::GameFixture game;
  DescribedScene drawList{game.world()};
  std::vector<render::Scene3D> scenes;

  engine::World& world() { return game.world(); }

  const render::Scene3D& Draw() {
    drawList.Build(1280, 720, scenes);
    EXPECT_FALSE(scenes.empty());
    return scenes.back();
  }

  // The draws whose pose stands at a point.
  std::vector<const render::MeshDraw*> DrawsAt(const engine::Vector3& at, float tolerance = 1e-4f) {
    std::vector<const render::MeshDraw*> out;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      if (Near(d.pose.position, at, tolerance)) out.push_back(&d);
    }
    return out;
  }

  engine::GameObject* PlaceCar(const VehicleData& record, engine::Vector3 at, engine::Quaternion turn = {}) {
    return world().Instantiate(world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName), at, turn);
  }
  static const VehicleData& FirstCar() { return content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front(); }
};

}  // namespace scene_draw_test
