/*
 * Maps paths to loaders and caches what they return, so repeated loads share one asset until it is
 * unregistered, replaced or swept as unused. Background loads use no thread: LoadAsync only queues
 * a request, and Step runs the loader on the calling thread in a later frame. Step must be given a
 * rising frame number, or queued requests stay pending.
 */
#include "platform/engine/ResourceStore.h"

#include "platform/engine/Log.h"

namespace engine {

Prefab MakePrefab(std::string name, std::function<void(GameObject&)> build) {
  auto t = std::make_shared<Template>();
  t->name = std::move(name);
  t->build = std::move(build);
  return t;
}

std::string ResourceStore::NameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void ResourceStore::Register(std::string path, Loader loader) {
  // Drops the cached asset so the next Load uses the new loader; whoever holds the old one keeps
  // it.
  loaded_.erase(path);
  loaders_[std::move(path)] = std::move(loader);
}

void ResourceStore::RegisterTemplate(std::string path, std::function<void(GameObject&)> build) {
  const std::string name = NameOf(path);
  Register(std::move(path), [name, build = std::move(build)]() -> std::shared_ptr<Asset> {
    auto t = std::make_shared<Template>();
    t->name = name;
    t->build = build;
    return t;
  });
}

void ResourceStore::RegisterTemplate(std::string path, Prefab prefab) {
  // The loader's own share keeps the use count above 1, so UnloadUnusedAssets does not release
  // this template while it is registered.
  Register(std::move(path), [prefab]() -> std::shared_ptr<Asset> {
    return std::const_pointer_cast<Template>(prefab);
  });
}

void ResourceStore::Unregister(std::string_view path) {
  if (auto it = loaders_.find(path); it != loaders_.end()) loaders_.erase(it);
  if (auto it = loaded_.find(path); it != loaded_.end()) loaded_.erase(it);
}

bool ResourceStore::Exists(std::string_view path) const { return loaders_.find(path) != loaders_.end(); }

std::shared_ptr<Asset> ResourceStore::Load(std::string_view path) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  auto it = loaders_.find(path);
  if (it == loaders_.end() || !it->second) return nullptr;
  auto asset = it->second();
  // A null result is not cached, so the loader runs again on the next Load.
  if (asset) loaded_.emplace(std::string(path), asset);
  return asset;
}

std::shared_ptr<ResourceRequest> ResourceStore::LoadAsync(std::string_view path) {
  auto request = std::make_shared<ResourceRequest>();
  pending_.push_back({request, std::string(path), frame_});
  return request;
}

std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAll(std::string_view folder) {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::shared_ptr<Asset>> out;
  // Keys are sorted, so those with the prefix sit together: for "ui", "ui/a" is loaded, "ui/x/b"
  // is skipped and "uj" ends the scan.
  for (auto it = loaders_.lower_bound(prefix); it != loaders_.end(); ++it) {
    const std::string& p = it->first;
    if (p.compare(0, prefix.size(), prefix) != 0) break;
    if (p.find('/', prefix.size()) != std::string::npos) continue;  // deeper folders
    if (auto a = Load(p)) out.push_back(std::move(a));
  }
  return out;
}

int ResourceStore::UnloadUnusedAssets() {
  int released = 0;
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (it->second.use_count() == 1) {
      it = loaded_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  releasedTotal_ += released;
  return released;
}

void ResourceStore::Step(std::uint64_t frame) {
  frame_ = frame;
  // Taken out first, as a loader may call LoadAsync; its request joins the emptied list, stamped
  // with this frame, and waits for a later one.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    if (p.frame >= frame) {
      pending_.push_back(std::move(p));
      continue;
    }
    // An unknown path still finishes, with a null asset.
    p.request->asset = Load(p.path);
    p.request->progress = 1;
    p.request->isDone = true;
  }
}

}  // namespace engine
