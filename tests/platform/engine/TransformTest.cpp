#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale{1, 1, 1};
};

struct Case {
  const char* name;
  Pose grandparent;
  Pose parent;
  Vector3 target;         // world position asked for
  Vector3 childEuler;     // world rotation of a child moved under the parent
  Vector3 childScale;     // and its world scale, kept through the move
};

void Place(Transform& t, const Pose& p) {
  t.localPosition = p.position;
  t.localRotation = Quaternion::Euler(p.euler.x, p.euler.y, p.euler.z);
  t.localScale = p.scale;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

// Every ancestor's scale and rotation counts, not the parent's own.
TEST(TransformTest, WorldPositionsAndShapesHoldUnderScaledAndRotatedAncestors) {
  const Case cases[] = {
      {"grandparent scaled by 2", {{}, {}, {2, 2, 2}}, {}, {10, 0, 0}, {0, 30, 0}, {1, 1, 1}},
      {"uneven grandparent, turned half-size parent",
       {{5, 0, 0}, {}, {1, 2, 3}},
       {{0, 1, 0}, {0, 0, 90}, {0.5f, 0.5f, 0.5f}},
       {3, -4, 6},
       {0, 0, 90},
       {1, 2, 1}},
      {"turned and scaled at both levels",
       {{1, 2, 3}, {0, 45, 0}, {3, 3, 3}},
       {{1, 2, 3}, {30, 0, 0}, {2, 2, 2}},
       {-4, 5, 7},
       {10, 20, 30},
       {0.5f, 0.5f, 0.5f}},
      {"uneven parent under a turned grandparent",
       {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
       {{2, 0, 0}, {}, {4, 1, 2}},
       {1, 1, 1},
       {0, 90, 0},
       {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld h;
    GameObject& grandparent = h.world().CreateObject("grandparent");
    GameObject& parent = h.world().CreateObject("parent", &grandparent.transform());
    Place(grandparent.transform(), c.grandparent);
    Place(parent.transform(), c.parent);

    GameObject& child = h.world().CreateObject("child", &parent.transform());
    child.transform().SetPosition(c.target);
    ExpectNear(child.transform().position(), c.target);

    // A root with its own pose moves under the parent and keeps where it is and its shape.
    GameObject& mover = h.world().CreateObject("mover");
    Place(mover.transform(), {c.target, c.childEuler, c.childScale});
    const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 before[4];
    for (int i = 0; i < 4; ++i) before[i] = mover.transform().TransformPoint(corners[i]);
    mover.transform().SetParent(&parent.transform(), true);
    for (int i = 0; i < 4; ++i) ExpectNear(mover.transform().TransformPoint(corners[i]), before[i]);
    ExpectNear(mover.transform().lossyScale(), c.childScale);

    // And back out to the top.
    mover.transform().SetParent(nullptr, true);
    ExpectNear(mover.transform().localScale, c.childScale);
    ExpectNear(mover.transform().localPosition, c.target);
  }
}

}  // namespace
