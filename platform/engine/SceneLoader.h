#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
};

// Scenes by build index, each built by a function (content/ registers them).
class SceneLoader {
 public:
  using Builder = std::function<void(World&)>;

  void Register(int buildIndex, std::string name, Builder builder);
  bool Has(int buildIndex) const { return scenes_.count(buildIndex) > 0; }

  // Progress rises to 0.9 over the next frames, then the scene switches at the end of a frame.
  // nullptr (and a log line) for an unknown index.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Switches at the end of this frame.
  void LoadScene(int buildIndex);

  int activeSceneBuildIndex() const { return active_; }

  // Called after a scene was built and woken, before any of its Start.
  int AddSceneLoaded(std::function<void(int buildIndex)> listener);
  void RemoveSceneLoaded(int id);

 private:
  friend class World;
  // The scene-switch phase of a frame.
  void Step(World& world);
  // Frees the old scene's objects at once: only the World calls it, when no callback runs.
  void SwitchNow(World& world, int buildIndex);

  struct Scene {
    std::string name;
    Builder builder;
  };
  struct Request {
    int index = 0;
    std::shared_ptr<AsyncOperation> op;
    bool async = false;
  };
  std::map<int, Scene> scenes_;
  std::vector<Request> requests_;
  std::vector<std::pair<int, std::function<void(int)>>> listeners_;
  int nextListener_ = 1;
  int active_ = -1;
};

}  // namespace engine
