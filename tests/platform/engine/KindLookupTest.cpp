/*
 * Checks that lookups by kind and the list of root objects stay right when the world changes. A
 * small world of a car, its wheel and a road is built anew for each case, one change is applied,
 * and the answers are compared with a plain walk over the test's own list of objects. Comparing
 * before the change matters: it gives the world the chance to remember answers that the change
 * must then make stale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class Part : public Component {};
// Derives from Part so that a search for Part must also find it; the cases rely on lookups
// matching base classes.
class Wheel : public Part {};
class Lamp : public Component {};

// What a walk of every object still there finds (those asked to go count till they are gone),
// asking nothing that was remembered.
struct Afresh {
  std::vector<Component*> parts, activeParts, lamps;
  std::vector<GameObject*> roots;
};

// Objects already gone read null through their Ref and are skipped, so the caller's list may keep
// them. An object missing from that list is not seen at all.
Afresh Walk(const std::vector<Ref<GameObject>>& everyObject) {
  Afresh a;
  for (const Ref<GameObject>& each : everyObject) {
    GameObject* o = each.get();
    if (!o) continue;
    if (!o->transform().parent()) a.roots.push_back(o);
    for (const auto& c : o->Components()) {
      if (dynamic_cast<Part*>(c.get())) {
        a.parts.push_back(c.get());
        // Activity is judged by the whole chain of parents: with the car off, the wheel's part
        // stays in parts but leaves activeParts.
        if (o->activeInHierarchy()) a.activeParts.push_back(c.get());
      }
      // The component's own enabled flag is left out on purpose, since a disabled lamp must still
      // be found.
      if (dynamic_cast<Lamp*>(c.get()) && o->activeInHierarchy()) a.lamps.push_back(c.get());
    }
  }
  return a;
}

// Brings typed results to base pointers in address order, so two lists compare equal whatever
// order they were found in, while a duplicate or a missing entry still shows.
template <class T>
std::vector<Component*> Sorted(const std::vector<T*>& found) {
  std::vector<Component*> out(found.begin(), found.end());
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<Component*> Sorted(std::vector<Component*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Answers remembered by objects and the world (a kind's first component, what is found by kind,
// the roots) are asked before each change and again after it: they must be what a fresh walk finds.
TEST(KindLookupTest, RememberedAnswersFollowEveryChangeOfTheWorld) {
  struct Case {
    const char* name;
    std::function<void(World&, GameObject& car, GameObject& wheel, std::vector<Ref<GameObject>>& all)> change;
  };
  const Case cases[] = {
      {"lamp added where none was",
       [](World&, GameObject& car, GameObject&, std::vector<Ref<GameObject>>&) { car.AddComponent<Lamp>(); }},
      {"wheel's part destroyed",
       [](World& w, GameObject&, GameObject& wheel, std::vector<Ref<GameObject>>&) { w.Destroy(wheel.GetComponent<Part>()); }},
      {"wheel switched off",
       [](World&, GameObject&, GameObject& wheel, std::vector<Ref<GameObject>>&) { wheel.SetActive(false); }},
      {"car switched off", [](World&, GameObject& car, GameObject&, std::vector<Ref<GameObject>>&) { car.SetActive(false); }},
      {"wheel destroyed", [](World& w, GameObject&, GameObject& wheel, std::vector<Ref<GameObject>>&) { w.Destroy(&wheel); }},
      {"car destroyed", [](World& w, GameObject& car, GameObject&, std::vector<Ref<GameObject>>&) { w.Destroy(&car); }},
      {"wheel taken off the car",
       [](World&, GameObject&, GameObject& wheel, std::vector<Ref<GameObject>>&) { wheel.transform().SetParent(nullptr); }},
      {"object made with a part",
       [](World& w, GameObject&, GameObject&, std::vector<Ref<GameObject>>& all) {
         GameObject& spare = w.CreateObject("Spare");
         spare.AddComponent<Wheel>();
         // The walk sees just what is in this list, so without this line the new part would count
         // as wrongly found.
         all.emplace_back(spare);
       }},
      {"lamp disabled, still found",
       [](World&, GameObject&, GameObject& wheel, std::vector<Ref<GameObject>>&) {
         wheel.GetComponent<Lamp>()->SetEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps one change from leaking into the next.
    testing_support::HeadlessWorld h;
    World& w = h.world();
    GameObject& car = w.CreateObject("Car");
    car.AddComponent<Part>();
    GameObject& wheel = w.CreateObject("Wheel", &car.transform());
    wheel.AddComponent<Wheel>();
    wheel.AddComponent<Lamp>();
    GameObject& road = w.CreateObject("Road");
    std::vector<Ref<GameObject>> all{Ref<GameObject>(car), Ref<GameObject>(wheel), Ref<GameObject>(road)};
    h.RunFrame();

    auto check = [&] {
      const Afresh a = Walk(all);
      EXPECT_EQ(Sorted(w.FindObjectsOfType<Part>(true)), Sorted(a.parts));
      EXPECT_EQ(Sorted(w.FindObjectsOfType<Part>()), Sorted(a.activeParts));
      EXPECT_EQ(Sorted(w.FindObjectsOfType<Lamp>()), Sorted(a.lamps));
      auto roots = w.Roots();
      std::sort(roots.begin(), roots.end());
      auto expected = a.roots;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(roots, expected);
      for (const Ref<GameObject>& each : all) {
        GameObject* o = each.get();
        if (!o) continue;
        Component* firstPart = nullptr;
        // The first match in component order is the expected answer, and null if there is none, as
        // for the road.
        for (const auto& each : o->Components()) {
          if (!firstPart && dynamic_cast<Part*>(each.get())) firstPart = each.get();
        }
        EXPECT_EQ(o->GetComponent<Part>(), firstPart) << o->name;
      }
    };
    check();
    c.change(w, car, wheel, all);
    // Asked again before a frame runs: objects told to go are still there and must still count,
    // while a switch-off or a new parent must show at once.
    check();
    // The frame carries out pending destroys, so the last check covers the answers after objects
    // have really gone.
    h.RunFrame();
    check();
  }
}

}  // namespace
