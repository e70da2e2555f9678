#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Anything the resource store hands out: templates, sprites, clips, texts.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

// An object template: builds the contents of a new object (its components, their fields, and
// child objects). Instantiate names the copy "<name>(Clone)".
class Template final : public Asset {
 public:
  std::function<void(GameObject& root)> build;
};

using Prefab = std::shared_ptr<const Template>;

Prefab MakePrefab(std::string name, std::function<void(GameObject& root)> build);

// A text asset (for example a music list or a data file).
class TextAsset final : public Asset {
 public:
  std::string text;
};

// A picture known by name; the headless engine draws nothing. `texture` holds its pixels when
// it has some (a picture painted onto a surface).
class Sprite final : public Asset {
 public:
  std::shared_ptr<const Asset> texture;
};

}  // namespace engine
