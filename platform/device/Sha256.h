#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace device {

// SHA-256 of a byte string; used to turn the machine id into an app-specific device id.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace device
