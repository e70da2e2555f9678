#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"

namespace engine {

// A background load; done from the next frame on.
class ResourceRequest {
 public:
  bool isDone = false;
  float progress = 0;
  std::shared_ptr<Asset> asset;
  Prefab prefab() const { return std::dynamic_pointer_cast<const Template>(asset); }
};

// Paths "folder/name" mapped to loaders. A path is only ever a key into this table.
class ResourceStore {
 public:
  using Loader = std::function<std::shared_ptr<Asset>()>;

  void Register(std::string path, Loader loader);
  void RegisterTemplate(std::string path, std::function<void(GameObject&)> build);
  void RegisterTemplate(std::string path, Prefab prefab);
  template <class T>
  void RegisterAsset(std::string path) {
    const std::string name = NameOf(path);
    Register(std::move(path), [name] {
      auto a = std::make_shared<T>();
      a->name = name;
      return a;
    });
  }
  void Unregister(std::string_view path);
  bool Exists(std::string_view path) const;

  // nullptr when nothing is registered at the path.
  std::shared_ptr<Asset> Load(std::string_view path);
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path));
  }
  Prefab LoadTemplate(std::string_view path) { return std::dynamic_pointer_cast<const Template>(Load(path)); }
  std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
  // Every asset directly in the folder, in path order.
  std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder);

  // Drops loaded assets that nothing outside the store holds; returns how many.
  int UnloadUnusedAssets();
  int LoadedCount() const { return static_cast<int>(loaded_.size()); }
  int ReleasedTotal() const { return releasedTotal_; }

  // Completes background loads requested before this frame.
  void Step(std::uint64_t frame);

  static std::string NameOf(std::string_view path);

 private:
  struct Pending {
    std::shared_ptr<ResourceRequest> request;
    std::string path;
    std::uint64_t frame = 0;
  };
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded_;
  std::vector<Pending> pending_;
  std::uint64_t frame_ = 0;
  int releasedTotal_ = 0;
};

}  // namespace engine
