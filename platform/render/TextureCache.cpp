/*
 * Keeps GPU copies of CPU pictures, keyed by the address of the shared object, and hands back a
 * texture name to sample. Paint textures go through a per-frame hash check and are uploaded again
 * when their bytes differ, while drawn pictures are uploaded once per object. Weak pointers tell a
 * live object from a new one at a reused address. Both paths need a current GL context and leave
 * their texture bound after an upload.
 */
#include "platform/render/TextureCache.h"

#include "platform/render/IdleEviction.h"
#include "platform/render/PixelHash.h"

namespace render {

namespace {

// Only level 0 is ever uploaded, so the minifying filter must not be a mipmap one, GL's default,
// or the texture would be incomplete. Acts on the bound texture.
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
  // A fresh entry has an empty owner, so it takes this path too. Resetting drops the old size and
  // hash, which forces a full upload.
  if (entry.owner.lock() != texture) {
    entry = Entry{};
    entry.owner = texture;
  }
  // The pixels are hashed at most once per frame, so changes made after the first call show in a
  // later frame. `checked` is needed because `lastUsed` starts at 0 and would match frame 0.
  if (entry.checked && entry.lastUsed == frame) return entry.gpu.get();
  entry.lastUsed = frame;
  entry.checked = true;
  const std::uint64_t hash = PixelHash(texture->pixels.data(), texture->pixels.size());
  const bool sameSize = entry.gpu && entry.width == texture->width && entry.height == texture->height;
  if (sameSize && entry.hash == hash) return entry.gpu.get();

  if (!entry.gpu) entry.gpu = GlTexture(gl::NewTexture());
  glBindTexture(GL_TEXTURE_2D, entry.gpu.get());
  // Rows are tightly packed: a row of 3 RGB pixels is 9 bytes, but the default alignment of 4
  // would make GL step 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up as they lie, the top one first: texture coordinate v = 0 is the picture's top.
  if (sameSize) {
    // The size is unchanged, so the existing storage and its sampling settings are reused.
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

GLuint TextureCache::GetPicture(const std::shared_ptr<const Picture>& picture, std::uint64_t frame) {
  const bool whole = picture && picture->width > 0 && picture->height > 0 &&
                     picture->rgba.size() == static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4;
  // A 2x3 picture must hold exactly 24 bytes; any other length gets white, so GL never reads past
  // the buffer.
  if (!whole) return white_.get();
  PictureEntry& entry = pictures_[picture.get()];
  entry.lastUsed = frame;
  // The same address may be a new picture once the old one is gone.
  if (entry.gpu && entry.owner.lock() == picture) return entry.gpu.get();
  entry.owner = picture;
  entry.gpu = GlTexture(gl::NewTexture());
  glBindTexture(GL_TEXTURE_2D, entry.gpu.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture->rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  SetSampling();
  // Drawn pictures stop at their edges instead of repeating into them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ++uploads_;
  return entry.gpu.get();
}

// The white texture is in neither map, so eviction leaves it alone.
void TextureCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
  EvictIdle(entries_, frame, idleFrames);
  EvictIdle(pictures_, frame, idleFrames);
}

}  // namespace render
