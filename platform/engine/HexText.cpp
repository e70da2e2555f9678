/*
 * Turns raw bytes into text, the high half of each byte first, so 0x0a becomes "0a".
 */
#include "platform/engine/HexText.h"

namespace engine {

std::string HexText(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0x0F]);
  }
  return out;
}

}  // namespace engine
