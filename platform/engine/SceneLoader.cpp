/*
 * Queues scene switches and carries out at most one per Step, oldest first. An async request
 * spends three Steps raising its progress and switches on the fourth; a plain one switches once it
 * reaches the front, so it waits behind an async load queued earlier. SwitchNow clears the old
 * objects, builds, ends construction and then tells the listeners.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

void SceneLoader::Register(int buildIndex, std::string name, Builder builder) {
  scenes_[buildIndex] = Scene{std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
  if (!Has(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  requests_.push_back({buildIndex, op, true});
  return op;
}

void SceneLoader::LoadScene(int buildIndex) {
  if (!Has(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  requests_.push_back({buildIndex, std::make_shared<AsyncOperation>(), false});
}

int SceneLoader::AddSceneLoaded(std::function<void(int)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void SceneLoader::RemoveSceneLoaded(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SceneLoader::Step(World& world) {
  if (requests_.empty()) return;
  Request& front = requests_.front();
  if (front.async && front.op->progress < 0.9f - 1e-6f) {
    front.op->progress = std::min(0.9f, front.op->progress + 0.3f);
    return;
  }
  // Taken out of the queue before the switch, because a builder or listener may queue another load
  // and reallocate the vector under `front`.
  Request req = std::move(front);
  requests_.erase(requests_.begin());
  SwitchNow(world, req.index);
  req.op->progress = 1;
  req.op->isDone = true;
}

void SceneLoader::SwitchNow(World& world, int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  world.DestroySceneObjects();
  // Roots that outlive the destruction are noted here, so that only newly built ones go to
  // EndConstruction.
  const auto before = world.Roots();
  world.BeginConstruction();
  if (it->second.builder) it->second.builder(world);
  std::vector<GameObject*> built;
  for (GameObject* r : world.Roots()) {
    if (std::find(before.begin(), before.end(), r) == before.end()) built.push_back(r);
  }
  active_ = buildIndex;
  world.EndConstruction(built);
  // Loops over a copy, so a listener may add or remove listeners; one removed meanwhile is still
  // called this time.
  for (auto listeners = listeners_; auto& [id, l] : listeners) l(buildIndex);
}

}  // namespace engine
