#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Bytes from the system's cryptographic generator, as lowercase hex; empty when it fails.
// For secrets, tickets and ids that others must not guess (never the seeded game random).
std::string SecureRandomHex(std::size_t bytes);

}  // namespace engine
