#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rooms/RoomKeys.h"

namespace rooms {

// Who a room ticket vouches for, and until when (Unix seconds).
struct RoomTicketClaims {
  std::string playerId;
  std::string name;
  std::int64_t expires = 0;
};

// A room ticket: the claims signed by the backend's key, as URL-safe base64 text. A room server
// that holds the backend's public key checks it without asking the backend.
std::string IssueRoomTicket(const SigningKey& key, const RoomTicketClaims& claims);

enum class TicketCheck { Valid, Malformed, Forged, Expired };
const char* TicketCheckText(TicketCheck check);

// Checks the ticket against the key at `nowUnixSeconds`; the claims are filled only when valid.
TicketCheck CheckRoomTicket(std::string_view ticket, const PublicKey& key, std::int64_t nowUnixSeconds, RoomTicketClaims& out);

inline constexpr std::size_t kRoomTicketBytes = 1024;

}  // namespace rooms
