#pragma once
// Pictures on the GPU, one per paint::Texture object. Paint layers change their pixels in
// place, so a picture is uploaded again whenever its bytes' fingerprint changes.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/paint/Texture.h"
#include "platform/render/Frame.h"
#include "platform/render/GlHandle.h"

namespace render {

class TextureCache {
 public:
  TextureCache();
  // The texture name to sample: white for none or a picture without pixels.
  GLuint Get(const std::shared_ptr<const paint::Texture>& texture, std::uint64_t frame);
  // A drawn RGBA picture: uploaded on first use only, for its pixels never change.
  GLuint GetPicture(const std::shared_ptr<const Picture>& picture, std::uint64_t frame);
  GLuint White() const { return white_.get(); }
  void Evict(std::uint64_t frame, std::uint64_t idleFrames);
  std::size_t size() const { return entries_.size() + pictures_.size(); }
  // How many uploads happened, first ones included.
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const paint::Texture> owner;
    GlTexture gpu;
    int width = 0, height = 0;
    std::uint64_t hash = 0;
    std::uint64_t lastUsed = 0;
    bool checked = false;  // looked at in frame `lastUsed`
  };
  struct PictureEntry {
    std::weak_ptr<const Picture> owner;
    GlTexture gpu;
    std::uint64_t lastUsed = 0;
  };
  GlTexture white_;
  std::unordered_map<const paint::Texture*, Entry> entries_;
  std::unordered_map<const Picture*, PictureEntry> pictures_;
  std::uint64_t uploads_ = 0;
};

}  // namespace render
