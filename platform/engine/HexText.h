#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Bytes as lowercase hex, two digits a byte.
std::string HexText(const unsigned char* data, std::size_t size);

}  // namespace engine
