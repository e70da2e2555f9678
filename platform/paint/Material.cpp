/*
 * Keeps three separate tables from property name to value, for colours, numbers and textures, so
 * one name may stand in more than one of them. Look-ups compare the string_view directly, and a
 * std::string key is built only when a name is first stored.
 */
#include "platform/paint/Material.h"

namespace paint {

// A texture property set to null still counts as present, because SetTexture keeps its entry.
bool Material::HasProperty(std::string_view property) const {
  return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end() ||
         textures_.find(property) != textures_.end();
}

void Material::SetColor(std::string_view property, engine::Color value) {
  if (auto it = colors_.find(property); it != colors_.end()) {
    it->second = value;
  } else {
    colors_.emplace(std::string(property), value);
  }
}

engine::Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? engine::Color::Clear() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  if (auto it = floats_.find(property); it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(property), value);
  }
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
  if (auto it = textures_.find(property); it != textures_.end()) {
    it->second = std::move(texture);
  } else {
    textures_.emplace(std::string(property), std::move(texture));
  }
}

// Null stands both for a name never set and for a cleared picture; HasProperty tells them apart.
std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace paint
