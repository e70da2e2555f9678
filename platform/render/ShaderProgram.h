#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/GlHandle.h"

namespace render {

class ShaderProgram {
 public:
  // False with the compiler's or linker's log in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(program_.get()); }
  GLint Uniform(const char* name);

 private:
  // Found by the caller's name without making a string of it: asked dozens of times a draw.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  GlProgram program_;
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace render
