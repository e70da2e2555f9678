#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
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
  GlProgram program_;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
