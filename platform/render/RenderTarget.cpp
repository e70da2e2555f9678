/*
 * Draws go into colour_ through the framebuffer, and Keep copies them by way of pixels_ into
 * picture_, which is never attached to it. Resize must succeed before Bind and drawing, and Drawn
 * must follow each drawing. unkept_ marks a drawing not yet copied, kept_ that picture_ holds one.
 */
#include "platform/render/RenderTarget.h"

namespace render {

namespace {

// An empty colour picture of that size, smoothed and clamped at its edges.
GlTexture PictureTexture(int width, int height) {
  GlTexture texture(gl::NewTexture());
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There are no mipmap levels, and GL's default minifying filter would need them for the texture
  // to be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

bool RenderTarget::Resize(int width, int height) {
  // A failed attempt leaves framebuffer_ empty, so asking for the same size again retries instead
  // of returning here.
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
  // Leaves the window's framebuffer bound, so the caller has to Bind before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  width_ = width;
  height_ = height;
  kept_ = unkept_ = false;
  if (!complete) {
    framebuffer_.Reset();
    colour_.Reset();
    picture_.Reset();
    depth_.Reset();
  }
  return complete;
}

void RenderTarget::Drawn() {
  unkept_ = true;
  // Later drawings only set the flag: picture_ goes on showing the older copy until Keep runs.
  if (!kept_) Keep();
}

void RenderTarget::Keep() {
  if (!unkept_ || !framebuffer_) return;
  unkept_ = false;
  // Read through the read binding alone: the frame's drawing goes on where it was. Rows of
  // four bytes a pixel need no other alignment.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  GLint drawing = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &drawing);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
  // Reading into client memory waits for the drawing to finish. Rows arrive bottom first and are
  // uploaded in that order.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawing));
  glBindTexture(GL_TEXTURE_2D, picture_.get());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  kept_ = true;
}

}  // namespace render
