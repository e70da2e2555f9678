#pragma once
// An offscreen picture a Scene3D draws into: a colour texture with its depth buffer.
#include "platform/render/GlHandle.h"

namespace render {

class RenderTarget {
 public:
  // False when the driver refuses the framebuffer.
  bool Resize(int width, int height);
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get()); }
  GLuint colour() const { return colour_.get(); }
  // A copy of the picture drawn last, taken while bound: sampling it does not wait on the
  // framebuffer the driver may still be drawing.
  void KeepPicture();
  GLuint picture() const { return picture_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GlFramebuffer framebuffer_;
  GlTexture colour_;
  GlTexture picture_;
  GlRenderbuffer depth_;
  int width_ = 0, height_ = 0;
};

}  // namespace render
