/*
 * Runs a world of objects and components from creation to teardown, one Frame call at a time.
 * Objects built by Instantiate wake through ActivateTree, which enters their components in live_
 * and phaseLive_; Frame then starts them, walks the phase lists in order and carries out queued
 * destroys. Callbacks may make, move or destroy objects in the middle of this, so lists are walked
 * by index or from copies, leaving a live list only makes a hole until Compact, and dead objects
 * are freed in a separate sweep. The free functions at the end forward to the current world.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;
// Every live world, oldest first: the current one is the newest, whatever order they end in.
std::vector<World*>& LiveWorlds() {
  // Built on first use, so a World made during static initialization of another source file finds
  // it ready.
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

// routines_ is given a reference to time_, so time_ has to stay declared before it in the class.
World::World(std::shared_ptr<Clock> clock, std::uint32_t seed)
    : clock_(std::move(clock)), routines_(time_), random_(seed), previous_(g_current) {
  if (!clock_) clock_ = std::make_shared<SystemClock>();
  // The first Frame measures its step from here, not from the clock's zero.
  lastClock_ = clock_->Now();
  LiveWorlds().push_back(this);
  g_current = this;
}

World::~World() {
  // Whatever is still alive goes the way a scene unload takes it (OnDisable, then OnDestroy),
  // so components holding bodies, sockets or threads let go of them; persistent roots go last.
  tearingDown_ = true;
  // OnDestroy may make new objects, so the teardown repeats, at most 8 times; what is left after
  // that goes without callbacks.
  for (int round = 0; round < 8 && ObjectCount() > 0; ++round) {
    DestroySceneObjects();
    for (GameObject* r : Roots()) {
      // A root listed a moment ago may have died with an earlier one; its memory stays until the
      // sweep below, so the flag can still be read.
      if (!r->dead_) DestroyNow(*r);
    }
    std::erase_if(objects_, [](const auto& o) { return o->dead_; });
    Touch();
  }
  // Objects that OnDestroy kept making go without callbacks.
  for (auto& o : objects_) {
    for (auto& c : o->components_) routines_.StopAll(c.get());
  }
  live_.clear();
  for (auto& list : phaseLive_) list.clear();
  for (auto& o : objects_) o->dead_ = true;
  objects_.clear();
  Touch();
  auto& worlds = LiveWorlds();
  std::erase(worlds, this);
  // With worlds A, B and C made in that order, ending B leaves C current, and ending C then makes
  // A current.
  g_current = worlds.empty() ? nullptr : worlds.back();
}

// Ends the process when no world lives, so the static helpers below need one; CurrentOrNull is for
// callers that can do without.
World& World::Current() {
  if (!g_current) {
    Log::Error("World::Current -> no world");
    std::abort();
  }
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

GameObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  Touch();
  // The vector holds pointers, so this reference outlives its growth as more objects are made.
  GameObject& o = *objects_.back();
  if (constructing_ > 0) constructed_.push_back(o.AliveCell());
  // Both ends of the link are set here: the child's parent_ and the parent's children_ must always
  // agree, as the tree walks go down one and up the other.
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    o.MarkChanged();
  }
  return o;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab) return nullptr;
  BeginConstruction();
  GameObject& root = CreateObject(prefab->name + "(Clone)", parent);
  if (prefab->build) prefab->build(root);
  EndConstruction({&root});
  // Waking runs Awake and OnEnable, which may end the new object before the caller gets it.
  return root.dead_ ? nullptr : &root;
}

GameObject* World::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  if (!prefab) return nullptr;
  BeginConstruction();
  GameObject& root = CreateObject(prefab->name + "(Clone)", parent);
  if (prefab->build) prefab->build(root);
  // Placed before EndConstruction, so Awake and OnEnable already see the final position and
  // rotation.
  root.transform_.SetPosition(position);
  root.transform_.SetRotation(rotation);
  EndConstruction({&root});
  return root.dead_ ? nullptr : &root;
}

void World::EndConstruction(const std::vector<GameObject*>& built) {
  // Only the outermost construction wakes anything. If the build of one template instantiates
  // another, the inner call takes the count from 2 to 1 and returns; its objects wait in
  // constructed_ for the outer call.
  if (--constructing_ > 0) return;
  std::vector<Ref<GameObject>> held;
  for (GameObject* o : built) held.emplace_back(o);
  // Then whatever the construction made or extended elsewhere (a copy made under a
  // persistent layer by a scene builder); waking is idempotent, so trees already woken pass.
  for (auto& cell : constructed_) held.emplace_back(static_cast<GameObject*>(*cell));
  // Emptied before the waking starts, since an Awake may instantiate again and fill it anew.
  constructed_.clear();
  for (auto& ref : held) {
    GameObject* o = ref.get();
    // Checked just before each tree wakes, because waking an earlier one may have switched this
    // one off or asked for its destruction.
    if (o && !o->dead_ && o->activeInHierarchy() && !o->IsPendingDestroy()) ActivateTree(*o);
  }
}

void World::ActivateComponent(Component& c) {
  CallbackScope scope(*this);
  if (!c.awoken_) {
    // Set before the call, so an activation that comes back here from inside Awake does not run it
    // twice.
    c.awoken_ = true;
    c.Awake();
  }
  // Read after Awake, which may have disabled the component or its object.
  if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy() && !c.owner_->dead_) GoLive(c);
}

// Enters the component in the lists before OnEnable, so an OnEnable that disables it again finds
// the entries to take out.
void World::GoLive(Component& c) {
  CallbackScope scope(*this);
  c.live_ = true;
  c.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  for (int p = 0; p < kFramePhases; ++p) {
    // Bit p of phases_ stands for phase list p: a value of 6 has bits 1 and 2 set, so the
    // component gets Update and LateUpdate but no FixedUpdate.
    if (!(c.phases_ & (1 << p))) continue;
    c.phaseIndex_[p] = static_cast<int>(phaseLive_[p].size());
    phaseLive_[p].push_back(&c);
  }
  // A component switched off and on before its Start is queued twice; RunPendingStarts skips the
  // second entry by started_.
  if (!c.started_) pendingStarts_.emplace_back(&c);
  c.OnEnable();
}

void World::GoDormant(Component& c) {
  CallbackScope scope(*this);
  // Cleared and unlisted before OnDisable, so a nested deactivation does not call OnDisable again.
  c.live_ = false;
  Unlist(c);
  c.OnDisable();
}

void World::Unlist(Component& c) {
  auto clear = [&](std::vector<Component*>& list, int& index) {
    // The slot is compared with the component itself, so an index that no longer fits cannot clear
    // another's entry. It is set to null rather than erased, which would shift the entries under a
    // running ForEachIn.
    if (index >= 0 && index < static_cast<int>(list.size()) && list[index] == &c) {
      list[index] = nullptr;
      listHoles_ = true;
    }
    index = -1;
  };
  clear(live_, c.liveIndex_);
  for (int p = 0; p < kFramePhases; ++p) clear(phaseLive_[p], c.phaseIndex_[p]);
}

void World::MarkPendingDestroy(GameObject& object) {
  // Marks each object once, so that pendingObjects_ goes up by one here and down by one in
  // DestroyNow. ForEachIn relies on that count to skip its walk up the parents.
  if (object.pendingDestroy_ || object.dead_) return;
  object.pendingDestroy_ = true;
  ++pendingObjects_;
  object.MarkChanged();
}

void World::ActivateTree(GameObject& root) {
  if (!root.activeSelf_ || root.dead_) return;
  // Awake may add components: walk by index.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    ActivateComponent(*root.components_[i]);
    // Awake or OnEnable may have switched the object off; its remaining components and children
    // then stay asleep.
    if (!root.activeInHierarchy()) return;
  }
  // A copy, since waking a child may change the list; the parent check below passes over a child
  // moved away meanwhile.
  const auto children = root.transform_.children_;
  for (Transform* child : children) {
    if (child->parent_ == &root.transform_) ActivateTree(child->gameObject());
  }
}

void World::DeactivateTree(GameObject& root) {
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (c.live_) GoDormant(c);
    // Routines stop even for components that were not live.
    routines_.StopAll(&c);
  }
  const auto children = root.transform_.children_;
  for (Transform* child : children) {
    // A child that is switched off itself has nothing active beneath it, so its branch is skipped.
    if (child->gameObject().activeSelf_) DeactivateTree(child->gameObject());
  }
}

void World::Destroy(GameObject* object, double delaySeconds) {
  if (!object || object->dead_) return;
  // Only an immediate request marks the object now. With a delay it goes on running as usual until
  // the request falls due.
  if (delaySeconds <= 0) MarkPendingDestroy(*object);
  // At game time 10 a delay of 2 gives a due time of 12; a due time of 0 is met by the next
  // RunDestroys. The delay follows game time, so it stretches when the time scale drops.
  destroys_.push_back({object->AliveCell(), true, delaySeconds > 0 ? time_.time + delaySeconds : 0});
}

void World::Destroy(Component* component) {
  if (!component) return;
  // From here on the component gets no Start and no phase calls, though it stays on its object
  // until RunDestroys.
  component->pendingDestroy_ = true;
  destroys_.push_back({component->AliveCell(), false, 0});
}

void World::RemoveAtOnce(GameObject* object) {
  if (!object || object->dead_) return;
  MarkPendingDestroy(*object);
  object->transform_.Detach();
  destroys_.push_back({object->AliveCell(), true, 0});
}

// The flag goes on the root, the only place DestroySceneObjects looks, so passing a child keeps
// its whole tree.
void World::DontDestroyOnLoad(GameObject& object) { object.transform_.root().gameObject().persistent_ = true; }

std::vector<GameObject*> World::Roots() const {
  if (rootsVersion_ != version_) {
    rootsVersion_ = version_;
    roots_.clear();
    for (const auto& o : objects_) {
      if (!o->dead_ && !o->transform_.parent_) roots_.push_back(o.get());
    }
  }
  // Handed out as a copy, so a caller may destroy roots while walking the result.
  return roots_;
}

GameObject* World::Find(std::string_view name) const {
  // Looks through all objects in order of creation, at a cost that grows with their number. Dead
  // ones can still be in the list until the next sweep.
  for (const auto& o : objects_) {
    if (!o->dead_ && o->name == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

int World::ObjectCount() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->dead_; }));
}

// The three kinds of hook draw ids from one counter, so an id is unique across them and RemoveHook
// needs no kind.
int World::AddFixedStepHook(std::function<void(float)> hook) {
  fixedHooks_.emplace_back(nextHook_, std::move(hook));
  return nextHook_++;
}

int World::AddFrameEndHook(std::function<void()> hook) {
  frameEndHooks_.emplace_back(nextHook_, std::move(hook));
  return nextHook_++;
}

int World::AddLifecycleHook(std::function<void(LifecycleEvent)> hook) {
  lifecycleHooks_.emplace_back(nextHook_, std::move(hook));
  return nextHook_++;
}

void World::RemoveHook(int id) {
  std::erase_if(fixedHooks_, [id](const auto& h) { return h.first == id; });
  std::erase_if(frameEndHooks_, [id](const auto& h) { return h.first == id; });
  std::erase_if(lifecycleHooks_, [id](const auto& h) { return h.first == id; });
}

void World::ApplicationPause(bool paused) {
  CallbackScope scope(*this);
  const LifecycleEvent event = paused ? LifecycleEvent::Pause : LifecycleEvent::Resume;
  // The loop runs over a copy, so a hook may add or remove hooks; one removed during the pass is
  // still called in it.
  for (auto hooks = lifecycleHooks_; auto& [id, hook] : hooks) hook(event);
  ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::ApplicationQuit() {
  if (quitNoticeSent_) return;
  // Set before the notices go out, so a quit asked for from inside one of them returns at once.
  quitNoticeSent_ = true;
  CallbackScope scope(*this);
  for (auto hooks = lifecycleHooks_; auto& [id, hook] : hooks) hook(LifecycleEvent::Quit);
  ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

template <class F>
void World::ForEachLive(F&& call) {
  ForEachIn(live_, std::forward<F>(call));
}

template <class F>
void World::ForEachIn(std::vector<Component*>& list, F&& call) {
  ++iterating_;
  // Those that go live meanwhile wait for the next pass.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    // Null is a hole left by Unlist. A component that has not had its Start is passed over, for
    // pause and quit notices as well.
    if (!c || !c->started_ || c->pendingDestroy_) continue;
    // The walk up the parents only while some object waits to be destroyed.
    if (pendingObjects_ > 0 && c->owner_->IsPendingDestroy()) continue;
    call(*c);
  }
  --iterating_;
}

void World::RunPendingStarts() {
  // A Start may bring further components to life; they form the next batch of the same call. After
  // 64 batches the rest waits for the next call.
  for (int guard = 0; guard < 64 && !pendingStarts_.empty(); ++guard) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      // One that went dormant is dropped here without loss: GoLive queues it again as long as it
      // has not started.
      if (!c || c->started_ || !c->live_ || c->pendingDestroy_ || c->owner_->IsPendingDestroy()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::Frame() {
  // A Frame called from inside a frame does nothing.
  if (inFrame_) return;
  inFrame_ = true;
  const double now = clock_->Now();
  double step = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  // Taken before the cap, so unscaled time follows the clock even through a long stall, while game
  // time does not.
  time_.unscaledDeltaTime = step;
  step = std::min(step, time_.maximumDeltaTime);
  ++time_.frameCount;
  time_.unscaledTime += time_.unscaledDeltaTime;
  // The cap holds for the scaled step too: a fast time scale must not ask for more fixed
  // steps in one frame than the cap allows.
  time_.deltaTime = std::min(step * time_.timeScale, time_.maximumDeltaTime);
  time_.time += time_.deltaTime;

  mainThread_->Drain();
  resources_.Step(time_.frameCount);
  RunPendingStarts();

  // Fixed steps catch up with game time; the cap on the scaled step bounds them.
  time_.inFixedStep = true;
  // With fixedTime 1.00, a fixed step of 0.02 and time at 1.05, two steps run, to 1.02 and 1.04;
  // the remaining 0.01 carries over to a later frame. The small tolerance keeps rounding from
  // putting off a step that is exactly due.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    ForEachIn(phaseLive_[0], [](Component& c) { c.FixedUpdate(); });
    for (auto hooks = fixedHooks_; auto& [id, hook] : hooks) hook(static_cast<float>(time_.fixedDeltaTime));
  }
  time_.inFixedStep = false;

  // Run again so that components made during the fixed steps have their Start before this frame's
  // Update.
  RunPendingStarts();
  ForEachIn(phaseLive_[1], [](Component& c) { c.Update(); });
  routines_.StepFrame();
  ForEachIn(phaseLive_[2], [](Component& c) { c.LateUpdate(); });
  ++time_.endOfFrameSerial;
  routines_.StepEndOfFrame();
  RunDestroys();
  scenes_.Step(*this);
  // Comes after the destroys and the scene switch, both of which leave holes in the live lists.
  Compact();
  for (auto hooks = frameEndHooks_; auto& [id, hook] : hooks) hook();
  inFrame_ = false;
}

void World::RunDestroys() {
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<DestroyRequest> due;
    std::vector<DestroyRequest> later;
    for (auto& d : destroys_) {
      (d.due <= time_.time + 1e-9 ? due : later).push_back(std::move(d));
    }
    // Put back before the due ones run: a destroy asked for by their callbacks lands in destroys_
    // and is taken up by the next round of this loop.
    destroys_ = std::move(later);
    if (due.empty()) break;
    for (auto& d : due) {
      Object* target = d.cell ? *d.cell : nullptr;
      if (!target) continue;
      if (d.isObject) {
        DestroyNow(static_cast<GameObject&>(*target));
      } else {
        DestroyComponentNow(static_cast<Component&>(*target));
      }
    }
  }
  // Freed only after all rounds, since a later component request may still have to read dead_ of
  // an owner that went earlier.
  if (objectsDied_) {
    objectsDied_ = false;
    std::erase_if(objects_, [](const auto& o) { return o->dead_; });
    Touch();
  }
}

// Works in batches. If P has a child Q whose OnDestroy makes R under P, the first batch is P and
// Q, the second is R, and an empty third ends the loop. In each batch all OnDisable calls come
// before the first OnDestroy.
void World::DestroyNow(GameObject& object) {
  if (object.dead_) return;
  CallbackScope scope(*this);
  // The callbacks may make objects under the dying ones or move dying ones elsewhere: every
  // object that is or becomes part of the tree goes, and no live object keeps a pointer to one.
  std::vector<GameObject*> tree;
  std::unordered_set<GameObject*> seen;
  std::vector<GameObject*> batch;
  auto gather = [&](GameObject& from) {
    from.Walk(true, [&](GameObject& o) {
      // Takes an object into one batch only, however often callbacks move it about the tree.
      if (seen.insert(&o).second) batch.push_back(&o);
      return true;
    });
  };
  auto gatherNewChildren = [&] {
    for (size_t i = 0; i < tree.size(); ++i) {
      const auto children = tree[i]->transform_.children_;
      for (Transform* child : children) {
        if (!seen.count(&child->gameObject())) gather(child->gameObject());
      }
    }
  };
  gather(object);
  for (int guard = 0; !batch.empty(); ++guard) {
    // After 64 batches the callbacks stop. Nothing can then add to the tree any more, so the loop
    // comes to its end.
    const bool callbacks = guard < 64;
    std::vector<GameObject*> wasActive;
    for (GameObject* o : batch) {
      // Noted before the first callback, as an OnDisable may change which objects count as active.
      if (o->activeInHierarchy()) wasActive.push_back(o);
      MarkPendingDestroy(*o);
    }
    if (callbacks) {
      for (GameObject* o : wasActive) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
          Component& c = *o->components_[i];
          if (c.live_) GoDormant(c);
        }
      }
      for (GameObject* o : batch) {
        // By index, because a callback may add components to the dying object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
          Component& c = *o->components_[i];
          if (c.awoken_) c.OnDestroy();
        }
      }
    }
    for (GameObject* o : batch) {
      for (auto& c : o->components_) routines_.StopAll(c.get());
    }
    tree.insert(tree.end(), batch.begin(), batch.end());
    batch.clear();
    gatherNewChildren();
  }
  object.transform_.Detach();
  for (GameObject* o : tree) {
    if (o->pendingDestroy_) --pendingObjects_;
    o->dead_ = true;
    objectsDied_ = true;
    Touch();
    for (auto& c : o->components_) {
      // Catches components that a callback brought to life after the OnDisable pass, so the lists
      // keep no pointer to them once the object is freed.
      c->live_ = false;
      Unlist(*c);
    }
  }
  // One moved under a live parent while dying leaves it; then drop every link of the tree.
  for (GameObject* o : tree) {
    Transform* parent = o->transform_.parent_;
    if (parent && !parent->gameObject().dead_) o->transform_.Detach();
  }
  for (GameObject* o : tree) {
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
  }
}

void World::DestroyComponentNow(Component& component) {
  // Its object went earlier in this pass and already gave it its OnDestroy.
  if (component.owner_->dead_) return;
  CallbackScope scope(*this);
  auto& list = component.owner_->components_;
  if (component.live_) GoDormant(component);
  if (component.awoken_) component.OnDestroy();
  routines_.StopAll(&component);
  Unlist(component);
  component.owner_->MarkChanged();
  // Taken first, because the erase below frees the component and its owner_ with it.
  GameObject& owner = *component.owner_;
  std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
  owner.ForgetLookups();
}

bool World::Busy() const {
  return inFrame_ || inCallback_ > 0 || constructing_ > 0 || iterating_ > 0 || tearingDown_ || routines_.Resuming();
}

void World::LoadSceneNow(int buildIndex) {
  // A switch would destroy objects whose code may still be on the stack, so the request is handed
  // to the loader instead.
  if (Busy()) {
    scenes_.LoadScene(buildIndex);
    return;
  }
  // Makes Busy true during the switch, so a LoadSceneNow from one of the new scene's callbacks is
  // queued rather than nested.
  CallbackScope scope(*this);
  scenes_.SwitchNow(*this, buildIndex);
}

void World::DestroySceneObjects() {
  // Gathered first, as the callbacks of DestroyNow may add to objects_ during the walk. Roots made
  // by those callbacks are not in this pass.
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (!o->dead_ && !o->transform_.parent_ && !o->persistent_) roots.push_back(o.get());
  }
  for (GameObject* r : roots) {
    if (!r->dead_) DestroyNow(*r);
  }
  std::erase_if(objects_, [](const auto& o) { return o->dead_; });
  Touch();
}

void World::Compact() {
  // Closing holes under a running ForEachIn would shift entries past its index, so it waits for a
  // later frame.
  if (iterating_ > 0 || !listHoles_) return;
  listHoles_ = false;
  auto compact = [](std::vector<Component*>& list, auto index) {
    size_t j = 0;
    for (Component* c : list) {
      if (c) {
        // The index moves with the entry: A, hole, B becomes A, B, and B's index goes from 2 to 1.
        // Unlist would otherwise miss it and leave its pointer behind.
        index(*c) = static_cast<int>(j);
        list[j++] = c;
      }
    }
    list.resize(j);
  };
  compact(live_, [](Component& c) -> int& { return c.liveIndex_; });
  for (int p = 0; p < kFramePhases; ++p) {
    compact(phaseLive_[p], [p](Component& c) -> int& { return c.phaseIndex_[p]; });
  }
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return World::Current().Instantiate(prefab, parent); }
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return World::Current().Instantiate(prefab, position, rotation, parent);
}
void Destroy(GameObject* object, double delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void Destroy(Component* component) { World::Current().Destroy(component); }
void RemoveAtOnce(GameObject* object) { World::Current().RemoveAtOnce(object); }

namespace Resources {
std::shared_ptr<Asset> Load(std::string_view path) { return World::Current().resources().Load(path); }
Prefab LoadTemplate(std::string_view path) { return World::Current().resources().LoadTemplate(path); }
std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
  return World::Current().resources().LoadAsync(path);
}
std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder) {
  return World::Current().resources().LoadAll(folder);
}
int UnloadUnusedAssets() { return World::Current().resources().UnloadUnusedAssets(); }
}  // namespace Resources

namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
  return World::Current().scenes().LoadSceneAsync(buildIndex);
}
void LoadScene(int buildIndex) { World::Current().scenes().LoadScene(buildIndex); }
int GetActiveSceneBuildIndex() { return World::Current().scenes().activeSceneBuildIndex(); }
}  // namespace SceneManager

namespace Time {
// Inside a fixed step this is the fixed step's length, so the same movement code works from
// FixedUpdate and Update.
float deltaTime() {
  const auto& t = World::Current().time();
  return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float unscaledDeltaTime() { return static_cast<float>(World::Current().time().unscaledDeltaTime); }
double timeAsDouble() { return World::Current().time().time; }
float unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
// A negative scale becomes 0, which holds game time still while frames and unscaled time go on.
void SetTimeScale(float scale) { World::Current().time().timeScale = std::max(0.0f, scale); }
std::uint64_t frameCount() { return World::Current().time().frameCount; }
}  // namespace Time

namespace Random {
float Range(float min, float max) { return World::Current().random().Range(min, max); }
int Range(int min, int max) { return World::Current().random().Range(min, max); }
void InitState(std::uint32_t seed) { World::Current().random().InitState(seed); }
}  // namespace Random

}  // namespace engine
