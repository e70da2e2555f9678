#pragma once

// Every single-player scene change goes through here, to the build indices below. Held by
// AppValueController, whose routines outlive the scene they start in.
class AppValueSceneLoad {
 public:
  // The running game's holder; null before it wakes and after it goes.
  static AppValueSceneLoad* Held();

  int SceneMenuIndex = 0;
  int SceneCityIndex = 1;
  int SceneModeCityIndex = 5;

  // Outro of the current screen, the loading screen, then the load with the bar following it
  // to one half. A call while a load runs (from the outro until the new scene is switched in)
  // is ignored.
  virtual void LoadScene(int sceneIndex) = 0;
  // A LoadScene runs: from its call until its scene is switched in.
  virtual bool SceneLoadActive() const = 0;

 protected:
  virtual ~AppValueSceneLoad() = default;
};
