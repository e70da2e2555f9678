#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"

namespace paint {

// A shader with named property values: colours, numbers and textures. A material loaded from
// the resource store is shared by everything that shows it, so a change to it shows on all of
// them; CopyOf gives an object its own.
class Material final : public engine::Asset {
 public:
  Material() = default;
  Material(std::string materialName, std::string shaderName) : shader(std::move(shaderName)) {
    name = std::move(materialName);
  }

  // A new material with the same name, shader and values.
  static std::shared_ptr<Material> CopyOf(const Material& source) { return std::make_shared<Material>(source); }

  std::string shader;

  bool HasProperty(std::string_view property) const;

  void SetColor(std::string_view property, engine::Color value);
  // Clear (all zero) when the property was never set.
  engine::Color GetColor(std::string_view property) const;

  void SetFloat(std::string_view property, float value);
  // 0 when the property was never set.
  float GetFloat(std::string_view property) const;

  // A null texture clears the property's picture.
  void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;

 private:
  std::map<std::string, engine::Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace paint
