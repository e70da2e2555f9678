#pragma once
// The interface of one frame as one vertex buffer: each quad and text layer a few triangles
// carrying their own colour and shape, and runs of ones that share a program, picture, clip
// and blending drawn with one call each. A piece moves back to join an earlier run of its kind
// when nothing drawn in between covers any of its pixels, so the picture stays the same.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Gl.h"

namespace render {

struct OverlayVertex {
  float x = 0, y = 0;            // window pixels
  float u = 0, v = 0;            // in the picture
  float localX = 0, localY = 0;  // pixels from the quad's own top left corner, unturned
  float width = 0, height = 0;   // the quad's size
  float colour[4] = {};
  float shape[4] = {};  // radius, softness, border width, top light
  float border[4] = {};
};

// Which of the overlay's programs shades a piece.
enum class OverlayShading : std::uint8_t { Plain, Pictured, Text, SharpPlain, SharpPictured };

struct OverlayRun {
  OverlayShading shading = OverlayShading::Plain;
  GLuint texture = 0;
  engine::Rect clip{0, 0, -1, -1};
  bool blending = true;
  GLint first = 0;     // vertices, four a piece: top left, top right, bottom left, bottom right
  GLsizei count = 0;
};

// A quad's piece of the picture: the parallelogram from `origin` along `ax` and `ay`, showing
// the part [c0, c1] of its unit square.
struct OverlayPiece {
  engine::Vector2 origin, ax, ay;
  engine::Vector2 c0{0, 0}, c1{1, 1};
};

class OverlayBatch {
 public:
  struct Style {
    OverlayShading shading = OverlayShading::Plain;
    GLuint texture = 0;
    engine::Rect clip{0, 0, -1, -1};
    bool blending = true;
    engine::Color colour;
    float uv[4] = {0, 0, 1, 1};  // the picture's corner and extent
    float shape[4] = {};
    engine::Color border{0, 0, 0, 0};
  };

  void Clear();
  // A whole quad or text layer: `origin`, `ax` and `ay` place its unit square in pixels, the
  // shape seeing it as `size` pixels.
  void Add(const Style& style, engine::Vector2 origin, engine::Vector2 ax, engine::Vector2 ay, engine::Vector2 size);
  // An upright shaped quad whose middle lies clear of its rounded, soft, ringed or lit edge:
  // the middle goes to the program without the shape's work, which is the same there.
  // `sharp` is that program's style.
  void AddShaped(const Style& style, const Style& sharp, const engine::Rect& rect);
  // Orders the pieces added into runs; Vertices and Runs hold them until the next Clear.
  void Finish();

  const std::vector<OverlayVertex>& Vertices() const { return ordered_; }
  const std::vector<OverlayRun>& Runs() const { return runs_; }

 private:
  struct Added {
    OverlayRun run;  // its kind; `first` its place in `vertices_`
    float x0, y0, x1, y1;  // the box round its corners
  };
  struct Batch {
    std::size_t first = 0;  // the batch's first piece in `added_`
    float x0, y0, x1, y1;  // round all its pieces
  };
  void Piece(const Style& style, const OverlayPiece& piece, engine::Vector2 size);
  bool Covers(const Batch& batch, const Added& piece) const;
  std::vector<OverlayVertex> vertices_, ordered_;
  std::vector<Added> added_;
  // The pieces of each batch chained in order: the next piece of its batch, or none.
  std::vector<std::size_t> next_;
  std::vector<Batch> batches_;
  std::vector<std::size_t> lastOf_;  // each batch's last piece
  std::vector<OverlayRun> runs_;
};

}  // namespace render
