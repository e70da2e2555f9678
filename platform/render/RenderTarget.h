#pragma once
// An offscreen picture a Scene3D draws into: a colour texture with its depth buffer, and the
// picture the interface shows, a copy read back once the drawing is done. A texture ever drawn
// into makes the software rasterizer finish all it has been given each time a draw samples it;
// the copy is uploaded like any picture, so showing it costs nothing more.
#include <cstdint>
#include <vector>

#include "platform/render/GlHandle.h"

namespace render {

class RenderTarget {
 public:
  // False when the driver refuses the framebuffer. A new size forgets the picture kept.
  bool Resize(int width, int height);
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get()); }
  // After a drawing: the first one is kept at once (waiting for it), later ones by Keep, a frame
  // on, when the rasterizer has finished them; until then the last one kept is shown.
  void Drawn();
  // Takes the copy of a drawing not yet kept.
  void Keep();
  bool unkept() const { return unkept_; }
  // 0 until a drawing is kept.
  GLuint picture() const { return kept_ ? picture_.get() : 0; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GlFramebuffer framebuffer_;
  GlTexture colour_;
  GlTexture picture_;
  GlRenderbuffer depth_;
  std::vector<std::uint8_t> pixels_;
  bool kept_ = false, unkept_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace render
