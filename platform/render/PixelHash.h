#pragma once
// A fast fingerprint of a picture's bytes: paint layers change in place, so the renderer tells
// a changed picture from the one it uploaded by this.
#include <cstddef>
#include <cstdint>

namespace render {

std::uint64_t PixelHash(const std::uint8_t* bytes, std::size_t size);

}  // namespace render
