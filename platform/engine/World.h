#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Math.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"

namespace engine {

enum class LifecycleEvent { Pause, Resume, Quit };

// The engine: every object, the frame loop, time, routines, scenes, resources and the
// main-thread queue. The newest live World is the current one, which the static helpers use.
//
// A frame: input hooks, main-thread queue, background loads, Start of new components, fixed
// steps (FixedUpdate then physics hooks, which deliver trigger and collision events), Update,
// routines, LateUpdate, end-of-frame routines, due destroys, scene switches.
class World {
 public:
  explicit World(std::shared_ptr<Clock> clock, std::uint32_t seed = 12345);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  void Frame();

  // Objects
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // nullptr when the template is not set.
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  // At the end of the frame (or of the first frame after the delay).
  void Destroy(GameObject* object, double delaySeconds = 0);
  void Destroy(Component* component);
  // Taken off its parent at once, destroyed at the end of the frame.
  void RemoveAtOnce(GameObject* object);
  void DontDestroyOnLoad(GameObject& object);
  std::vector<GameObject*> Roots() const;
  // The first active object with that name.
  GameObject* Find(std::string_view name) const;
  int ObjectCount() const;

  // Kept from the last call until anything in the world changes: views and the interface ask
  // every frame for a kind (the main camera, the followed car) that few of thousands of objects have.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    Found& found = found_[{&detail::kKindKey<std::remove_cv_t<T>>, includeInactive}];
    if (found.version != version_) {
      found.version = version_;
      found.components.clear();
      for (const auto& o : objects_) {
        // The object's remembered first T answers most objects (they have none) at once.
        if (o->dead_ || !o->template GetComponent<T>()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->Components()) {
          if (auto* t = dynamic_cast<T*>(c.get())) found.components.push_back(const_cast<std::remove_cv_t<T>*>(t));
        }
      }
    }
    std::vector<T*> out;
    out.reserve(found.components.size());
    for (void* c : found.components) out.push_back(static_cast<T*>(c));
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->dead_) continue;
      T* t = o->template GetComponent<T>();
      if (t && (includeInactive || o->activeInHierarchy())) return t;
    }
    return nullptr;
  }

  // Services of the engine
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  ResourceStore& resources() { return resources_; }
  SceneLoader& scenes() { return scenes_; }
  MainThreadQueue& mainThread() { return *mainThread_; }
  RandomSource& random() { return random_; }
  Clock& clock() { return *clock_; }

  // Physics runs after each FixedUpdate.
  int AddFixedStepHook(std::function<void(float step)> hook);
  // After everything else in a frame (destroys and scene switches included).
  int AddFrameEndHook(std::function<void()> hook);
  // Pause, resume and quit notices, before the components hear of them.
  int AddLifecycleHook(std::function<void(LifecycleEvent)> hook);
  void RemoveHook(int id);

  // The application's lifecycle as the front end reports it: every live component hears
  // OnApplicationPause / OnApplicationQuit, after the lifecycle hooks.
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  // Builds a scene at once when nothing of the world is running (boot, tests). Asked from a
  // frame or a callback, it switches at the end of the frame as LoadScene does: the old
  // scene's objects must not be freed under the code that asked.
  void LoadSceneNow(int buildIndex);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SceneLoader;

  // Something of the world is on the stack: a frame, a component's hook, a routine, a
  // construction or a teardown.
  bool Busy() const;
  // Destroys every object that is not under a persistent root (a scene switch).
  void DestroySceneObjects();
  // Objects created inside a construction wake when it ends (templates, scenes).
  void BeginConstruction() { ++constructing_; }
  void EndConstruction(const std::vector<GameObject*>& built);
  struct CallbackScope {
    explicit CallbackScope(World& w) : world(w) { ++world.inCallback_; }
    ~CallbackScope() { --world.inCallback_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    World& world;
  };

  void ActivateTree(GameObject& root);
  void DeactivateTree(GameObject& root);
  void ActivateComponent(Component& c);
  void GoLive(Component& c);
  void GoDormant(Component& c);
  // Off every list of live components (the holes go at the next compaction).
  void Unlist(Component& c);
  void MarkPendingDestroy(GameObject& object);
  void RunPendingStarts();
  void RunDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Compact();
  template <class F>
  void ForEachLive(F&& call);
  template <class F>
  void ForEachIn(std::vector<Component*>& list, F&& call);

  std::shared_ptr<Clock> clock_;
  double lastClock_ = 0;
  TimeState time_;
  RoutineScheduler routines_;
  ResourceStore resources_;
  SceneLoader scenes_;
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
  RandomSource random_;

  // Moves with every change of objects, their parents, activity or components: what is found
  // by kind, and the roots, are kept until it moves.
  void Touch() { ++version_; }
  struct Found {
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<void*> components;  // as the kind asked for
  };
  std::uint64_t version_ = 0;
  mutable std::map<std::pair<const void*, bool>, Found> found_;
  mutable std::vector<GameObject*> roots_;
  mutable std::uint64_t rootsVersion_ = ~std::uint64_t{0};

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> live_;
  // The live components whose class overrides FixedUpdate, Update, LateUpdate, in that order.
  std::array<std::vector<Component*>, kFramePhases> phaseLive_;
  bool listHoles_ = false;
  bool objectsDied_ = false;
  int pendingObjects_ = 0;  // objects asked to be destroyed that are not gone yet
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<std::shared_ptr<Object*>> constructed_;  // objects made while constructing
  struct DestroyRequest {
    std::shared_ptr<Object*> cell;
    bool isObject = true;
    double due = 0;
  };
  std::vector<DestroyRequest> destroys_;
  std::vector<std::pair<int, std::function<void(float)>>> fixedHooks_;
  std::vector<std::pair<int, std::function<void()>>> frameEndHooks_;
  std::vector<std::pair<int, std::function<void(LifecycleEvent)>>> lifecycleHooks_;
  bool quitNoticeSent_ = false;
  bool tearingDown_ = false;
  int nextHook_ = 1;
  int constructing_ = 0;
  int iterating_ = 0;
  int inCallback_ = 0;
  bool inFrame_ = false;
  World* previous_ = nullptr;
};

// Static helpers on the current world, as game code calls them.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, double delaySeconds = 0);
void Destroy(Component* component);
void RemoveAtOnce(GameObject* object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

namespace Resources {
std::shared_ptr<Asset> Load(std::string_view path);
Prefab LoadTemplate(std::string_view path);
std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder);
int UnloadUnusedAssets();
}  // namespace Resources

namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
void LoadScene(int buildIndex);
int GetActiveSceneBuildIndex();
}  // namespace SceneManager

}  // namespace engine
