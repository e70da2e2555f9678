/*
 * A move-only owner for OpenGL names, with small functions that create and delete one name at a
 * time. The New functions return a raw name, a handle takes it over, and the handle's destructor
 * or Reset gives it back through the delete function in its type. Name 0 stands for holding
 * nothing throughout.
 */
#pragma once
// Owns one OpenGL object name and deletes it with its context still current.
#include <utility>

#include "platform/render/Gl.h"

namespace render {

// The delete function is part of the type, so a buffer handle cannot be assigned to a texture
// handle.
template <void (*Delete)(GLuint)>
class GlHandle {
 public:
  GlHandle() = default;
  // Takes ownership: a name given to two handles would be deleted twice.
  explicit GlHandle(GLuint name) : name_(name) {}
  ~GlHandle() { Reset(); }
  GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    // Without this test, self-assignment would delete the name and leave the handle empty.
    if (this != &other) {
      Reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset() {
    if (name_) Delete(name_);
    // Zeroing makes a second Reset, or the destructor after it, do nothing.
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

namespace gl {
inline void DeleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void DeleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void DeleteTexture(GLuint n) { glDeleteTextures(1, &n); }
inline void DeleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void DeleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void DeleteProgram(GLuint n) { glDeleteProgram(n); }

inline GLuint NewBuffer() { GLuint n = 0; glGenBuffers(1, &n); return n; }
inline GLuint NewVertexArray() { GLuint n = 0; glGenVertexArrays(1, &n); return n; }
inline GLuint NewTexture() { GLuint n = 0; glGenTextures(1, &n); return n; }
inline GLuint NewFramebuffer() { GLuint n = 0; glGenFramebuffers(1, &n); return n; }
inline GLuint NewRenderbuffer() { GLuint n = 0; glGenRenderbuffers(1, &n); return n; }
}  // namespace gl

using GlBuffer = GlHandle<gl::DeleteBuffer>;
using GlVertexArray = GlHandle<gl::DeleteVertexArray>;
using GlTexture = GlHandle<gl::DeleteTexture>;
using GlFramebuffer = GlHandle<gl::DeleteFramebuffer>;
using GlRenderbuffer = GlHandle<gl::DeleteRenderbuffer>;
using GlProgram = GlHandle<gl::DeleteProgram>;

}  // namespace render
