/*
 * Gives physics tests a headless world, helpers that put ground and boxes into it, and a component
 * that logs events in the order they arrive. A test builds its objects, adds an EventRecorder
 * where events should be heard, advances time with Steps and then compares the strings. The world
 * is a member of the fixture, so every test starts with a new one.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace physics_test {

// Writes every trigger and collision event its object hears as "kind:other".
class EventRecorder final : public engine::Component {
 public:
  std::vector<std::string> events;
  // Filled by enter events only. The copies let a test read contacts after the callback has
  // returned, but the collider pointers in them are good only while those objects live.
  std::vector<physics::Collision> collisions;
  void OnTriggerEnter(physics::Collider& o) override { events.push_back("enter:" + o.gameObject().name); }
  void OnTriggerStay(physics::Collider& o) override { events.push_back("stay:" + o.gameObject().name); }
  void OnTriggerExit(physics::Collider& o) override { events.push_back("exit:" + o.gameObject().name); }
  void OnCollisionEnter(const physics::Collision& c) override {
    events.push_back("hit:" + c.collider->gameObject().name);
    collisions.push_back(c);
  }
  void OnCollisionStay(const physics::Collision& c) override { events.push_back("touch:" + c.collider->gameObject().name); }
  void OnCollisionExit(const physics::Collision& c) override { events.push_back("left:" + c.collider->gameObject().name); }
  int Count(const std::string& e) const {
    int n = 0;
    // The comparison is made first and adds 1 for an exact match of kind and name.
    for (const auto& x : events) n += x == e;
    return n;
  }
};

class PhysicsSceneFixture : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld h;
  engine::World& world() { return h.world(); }

  // One fixed step per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) h.RunFrame(0.02);
  }

  physics::BoxCollider& Ground() {
    auto& o = world().CreateObject("Ground");
    // Half the height below zero puts the top face at y = 0, so a unit box rests with its centre
    // at 0.5.
    o.transform().localPosition = {0, -0.5f, 0};
    auto& box = o.AddComponent<physics::BoxCollider>();
    box.size = {100, 1, 100};
    return box;
  }

  engine::GameObject& Box(const char* name, engine::Vector3 at, bool body = true, engine::Vector3 size = {1, 1, 1}) {
    auto& o = world().CreateObject(name);
    o.transform().localPosition = at;
    o.AddComponent<physics::BoxCollider>().size = size;
    if (body) o.AddComponent<physics::Rigidbody>();
    return o;
  }
};

}  // namespace physics_test
