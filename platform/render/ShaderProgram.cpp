/*
 * Compiles a vertex and a fragment shader, links them into one GL program and remembers where its
 * uniforms are. Build swaps in the new program only after a successful link, so a failed rebuild
 * leaves the former program and its locations in use. Uniform asks GL once for a name and answers
 * from the map afterwards; it needs a successful Build before it.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace render {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an empty log reads back as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), vertex);
  glAttachShader(program.get(), fragment);
  glLinkProgram(program.get());
  // Both stay attached, so GL keeps them until the program itself goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("shader link: ") + log.data();
    return false;
  }
  program_ = std::move(program);
  // Locations belong to one linked program: the former one's may not fit this one.
  uniforms_.clear();
  return true;
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(std::string_view(name));
  // A name the program does not use gives -1, which is kept as well; glUniform calls ignore that
  // location.
  if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(program_.get(), name)).first;
  return it->second;
}

}  // namespace render
