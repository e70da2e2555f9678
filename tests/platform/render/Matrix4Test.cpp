/*
 * Compares Matrix4 with the engine's own quaternion arithmetic, then checks the depth range and
 * edges of both projections, and that a renderer cannot be created without a GL context. The
 * camera looks along +z, and projected depth runs from -1 at the near plane to 1 at the far one.
 */
#include "platform/render/Matrix4.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace render {
namespace {

void ExpectNear(engine::Vector3 a, engine::Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Matrix4, PlacesAndViewsAsTheEngineTurns) {
  const engine::Quaternion turns[] = {engine::Quaternion::Euler(0, 90, 0), engine::Quaternion::Euler(30, -45, 10),
                                      engine::Quaternion::Euler(90, 0, 0), {0, 0, 0, 0}};
  const engine::Vector3 position{1, 2, 3}, scale{2, 1, 0.5f}, point{0.3f, -1, 2};
  for (const engine::Quaternion& q : turns) {
    const engine::Vector3 scaled{point.x * scale.x, point.y * scale.y, point.z * scale.z};
    // The all-zero quaternion, the last of the turns, must count as no rotation; multiplying by it
    // would not give that, so the expected value leaves it out.
    const engine::Vector3 world = (q.w == 0 && q.x == 0 ? scaled : q * scaled) + position;
    ExpectNear(Matrix4::Pose(position, q, scale).TransformPoint(point), world, "pose");
    // The view takes the world point back into the camera's own space.
    const engine::Vector3 local = Matrix4::Pose(position, q, {1, 1, 1}).TransformPoint(point);
    // Despite its name, "local" is the point in world space. It was posed with scale 1 because
    // View has no scale to undo.
    ExpectNear(Matrix4::View(position, q).TransformPoint(local), point, "view");
  }
}

TEST(Matrix4, DepthRunsFromNearToFarAlongForward) {
  const Matrix4 perspective = Matrix4::Perspective(60, 1.5f, 0.1f, 100);
  EXPECT_NEAR(perspective.TransformPoint({0, 0, 0.1f}).z, -1, 1e-4f);
  EXPECT_NEAR(perspective.TransformPoint({0, 0, 100}).z, 1, 1e-3f);
  EXPECT_GT(perspective.TransformPoint({1, 0, 5}).x, 0) << "right stays right";
  const Matrix4 ortho = Matrix4::Orthographic(10, 2, 0.5f, 50);
  // Half the height is 10 and the aspect 2, so half the width is 20 and (20, 10) is the top right
  // corner.
  EXPECT_NEAR(ortho.TransformPoint({20, 10, 0.5f}).x, 1, 1e-5f);
  EXPECT_NEAR(ortho.TransformPoint({20, 10, 0.5f}).y, 1, 1e-5f);
  EXPECT_NEAR(ortho.TransformPoint({0, 0, 50}).z, 1, 1e-5f);
}

TEST(Renderer, WithoutAContextCreatingFailsWithAReason) {
  std::string error;
  EXPECT_EQ(Renderer::Create(error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace render
