#include "platform/render/RenderTarget.h"

namespace render {

namespace {

// An empty colour picture of that size, smoothed and clamped at its edges.
GlTexture PictureTexture(int width, int height) {
  GlTexture texture(gl::NewTexture());
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

bool RenderTarget::Resize(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  framebuffer_ = GlFramebuffer(gl::NewFramebuffer());
  colour_ = PictureTexture(width, height);
  picture_ = PictureTexture(width, height);
  depth_ = GlRenderbuffer(gl::NewRenderbuffer());
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.get(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  width_ = width;
  height_ = height;
  if (!complete) {
    framebuffer_.Reset();
    colour_.Reset();
    picture_.Reset();
    depth_.Reset();
  }
  return complete;
}

void RenderTarget::KeepPicture() {
  glBindTexture(GL_TEXTURE_2D, picture_.get());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
}

}  // namespace render
