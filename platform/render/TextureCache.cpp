#include "platform/render/TextureCache.h"

#include "platform/render/IdleEviction.h"
#include "platform/render/PixelHash.h"

namespace render {

namespace {

void SetSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

TextureCache::TextureCache() : white_(gl::NewTexture()) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetSampling();
}

GLuint TextureCache::Get(const std::shared_ptr<const paint::Texture>& texture, std::uint64_t frame) {
  if (!texture || !texture->HasPixels()) return white_.get();
  Entry& entry = entries_[texture.get()];
  if (entry.owner.lock() != texture) {
    entry = Entry{};
    entry.owner = texture;
  }
  if (entry.checked && entry.lastUsed == frame) return entry.gpu.get();
  entry.lastUsed = frame;
  entry.checked = true;
  const std::uint64_t hash = PixelHash(texture->pixels.data(), texture->pixels.size());
  const bool sameSize = entry.gpu && entry.width == texture->width && entry.height == texture->height;
  if (sameSize && entry.hash == hash) return entry.gpu.get();

  if (!entry.gpu) entry.gpu = GlTexture(gl::NewTexture());
  glBindTexture(GL_TEXTURE_2D, entry.gpu.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up as they lie, the top one first: texture coordinate v = 0 is the picture's top.
  if (sameSize) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, GL_RGB, GL_UNSIGNED_BYTE,
                    texture->pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, texture->width, texture->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    SetSampling();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  entry.width = texture->width;
  entry.height = texture->height;
  entry.hash = hash;
  ++uploads_;
  return entry.gpu.get();
}

void TextureCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) { EvictIdle(entries_, frame, idleFrames); }

}  // namespace render
