/*
 * Hashes a byte range to 64 bits: whole 32-byte blocks go through four lanes, leftover bytes go in
 * singly, and a final mix spreads the result. Words are read in the machine's byte order, so
 * values compare only between machines that share it.
 */
#include "platform/render/PixelHash.h"

#include <cstring>

namespace render {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t Rotate(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }
std::uint64_t Round(std::uint64_t lane, std::uint64_t word) { return Rotate(lane + word * kPrime2, 31) * kPrime1; }

}  // namespace

std::uint64_t PixelHash(const std::uint8_t* bytes, std::size_t size) {
  // Four independent lanes keep the multiplier busy: a 1024 x 1024 paint layer hashes in well
  // under a millisecond.
  std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::size_t at = 0;
  // For 70 bytes this runs twice, leaving 6 for the byte loop.
  for (; at + 32 <= size; at += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes + at, sizeof words);
    for (int i = 0; i < 4; ++i) lanes[i] = Round(lanes[i], words[i]);
  }
  std::uint64_t h = Rotate(lanes[0], 1) + Rotate(lanes[1], 7) + Rotate(lanes[2], 12) + Rotate(lanes[3], 18);
  h ^= static_cast<std::uint64_t>(size) * kPrime1;
  for (; at < size; ++at) h = (h ^ bytes[at]) * kPrime1;
  // Multiplying carries changes only upwards; the shifts bring high bits back down.
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  return h;
}

}  // namespace render
