#pragma once
// Draws a Frame with OpenGL into the current context: the 3D scenes, then the interface.
// Meshes, textures and glyphs are uploaded on first use and kept while frames still use them.
// Texture coordinate (0, 0) is a picture's top left pixel (its first row). The first window
// scene paints the background with its clear colour; later ones draw over it with fresh depth.
// A renderer goes before its window: its GL objects need the context.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Frame.h"

namespace render {

struct RendererState;

class Renderer {
 public:
  // Needs the window's context current; null and the reason when the context lacks GL 3.3.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw(const Frame& frame);
  // What the last Draw put in the window's back buffer.
  Picture ReadPixels() const;
  // The meshes the last Draw drew, over all its scenes: what the views left in.
  std::size_t DrawnMeshes() const;
  // The draw calls those took: still meshes merged take one a batch.
  std::size_t MeshDrawCalls() const;

 private:
  Renderer();
  std::unique_ptr<RendererState> state_;
};

// Writes a picture as PNG; false with the reason when the file cannot be written (the old
// file, if any, is kept).
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace render
