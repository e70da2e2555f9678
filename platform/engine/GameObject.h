#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class World;

namespace detail {
// One address per component kind: the key of an object's remembered lookups.
template <class T>
inline constexpr char kKindKey = 0;
}  // namespace detail

// The per-frame hooks, as bits: a frame visits a component only in the ones its class overrides.
enum FramePhase : std::uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kEveryFramePhase = 7 };
inline constexpr int kFramePhases = 3;

// An object's layer: 0..31, so a layer always has a bit in a 32-bit mask. Values outside are
// clamped where they are set.
class LayerIndex {
 public:
  LayerIndex(int value = 0) : value_(Clamp(value)) {}
  LayerIndex& operator=(int value) {
    value_ = Clamp(value);
    return *this;
  }
  operator int() const { return value_; }

 private:
  static int Clamp(int v) { return v < 0 ? 0 : v > 31 ? 31 : v; }
  int value_;
};

// A scene object: name, tag, layer, active flag, transform and components. Created and owned
// by the World (World::CreateObject, Instantiate, scene builders).
class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  LayerIndex layer = 0;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/Awake or OnDisable for the objects whose activity changes; deactivation also
  // ends the routines of every component below.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Moves whenever this object or one below it appears, goes, changes parent, gains or loses a
  // component, or is switched on or off: a reader of a tree (a front end) reads it again only
  // when the mark of its root moved, instead of walking it every frame.
  std::uint64_t changeMark() const { return changeMark_; }
  // Moves the marks of this object and all above it.
  void MarkChanged();

  // Destroy has been asked for this object or one of its parents and has not happened yet.
  bool IsPendingDestroy() const;
  // Survives scene loads: set on the root of this object.
  bool IsPersistent() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), PhasesOf<T>());
    return ref;
  }

  // The first component of kind T. The answer is remembered until a component is added or
  // removed: the interface's drawers ask every box for dozens of kinds a frame, and a failed
  // cast walks the class tree comparing type names.
  template <class T>
  T* GetComponent() const {
    using Kind = std::remove_cv_t<T>;
    const void* key = &detail::kKindKey<Kind>;
    for (const KindLookup& l : lookups_) {
      if (l.key == key) return static_cast<T*>(l.found);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
      if ((found = dynamic_cast<T*>(c.get()))) break;
    }
    lookups_.push_back({key, const_cast<Kind*>(found)});
    return found;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    Walk(includeInactive, [&](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    Walk(includeInactive, [&](GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }

  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Visits this object and its descendants depth first; the visitor returns false to stop.
  template <class F>
  bool Walk(bool includeInactive, F&& visit) {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    const auto children = transform_.Children();
    for (Transform* child : children) {
      if (!child->gameObject().Walk(includeInactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component, std::uint8_t phases);
  // The per-frame hooks T overrides: one it does not declare anywhere below Component still
  // names Component's own.
  template <class T>
  static constexpr std::uint8_t PhasesOf() {
    using Hook = void (Component::*)();
    return static_cast<std::uint8_t>((std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : kFixedUpdatePhase) |
                                     (std::is_same_v<decltype(&T::Update), Hook> ? 0 : kUpdatePhase) |
                                     (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : kLateUpdatePhase));
  }

  struct KindLookup {
    const void* key;
    void* found;  // the component as T, or null
  };
  // After every change to components_.
  void ForgetLookups() { lookups_.clear(); }

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<KindLookup> lookups_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool persistent_ = false;
  bool dead_ = false;
  std::uint64_t changeMark_ = 0;
};

}  // namespace engine
