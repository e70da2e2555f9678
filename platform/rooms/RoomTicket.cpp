/*
 * Issues and checks signed room tickets: a payload of version, player id, name and expiry,
 * followed by a detached signature, all in URL-safe base64. Both directions build the signed
 * message through the same helper, so the context prefix is covered by the signature but not
 * carried in the ticket. Checking goes from decoding to signature to fields to expiry, and the
 * caller's claims are written only when all of it passes.
 */
#include "platform/rooms/RoomTicket.h"

#include <sodium.h>

#include <cstring>

#include "platform/rooms/RoomValue.h"

namespace rooms {

namespace {

// The first payload byte; a ticket with any other value is refused as malformed, even when its
// signature holds.
constexpr std::uint8_t kVersion = 1;
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// What the signature covers starts with this, so no other signed message of the same key
// can pass for a ticket.
constexpr std::string_view kContext = "room-ticket\n";
constexpr std::size_t kFieldBytes = 256;

// Sized once and filled in place: GCC 12 takes growing a small vector for an overflow.
Bytes Signed(const Bytes& payload) {
  Bytes message(kContext.size() + payload.size());
  std::memcpy(message.data(), kContext.data(), kContext.size());
  if (!payload.empty()) std::memcpy(message.data() + kContext.size(), payload.data(), payload.size());
  return message;
}

}  // namespace

std::string IssueRoomTicket(const SigningKey& key, const RoomTicketClaims& claims) {
  // An empty string means no ticket could be made.
  if (!SodiumReady()) return {};
  WireWriter w;
  w.U8(kVersion);
  w.Text(claims.playerId);
  w.Text(claims.name);
  const auto expires = static_cast<std::uint64_t>(claims.expires);
  // The 64-bit expiry travels as two halves, high one first; CheckRoomTicket must join them in the
  // same order.
  w.U32(static_cast<std::uint32_t>(expires >> 32));
  w.U32(static_cast<std::uint32_t>(expires));
  const Bytes& payload = w.Data();
  const Bytes message = Signed(payload);
  Bytes ticket(payload.size() + crypto_sign_BYTES);
  std::memcpy(ticket.data(), payload.data(), payload.size());
  crypto_sign_detached(ticket.data() + payload.size(), nullptr, message.data(), message.size(), key.secretKey.data());
  std::string out(sodium_base64_encoded_len(ticket.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), ticket.data(), ticket.size(), kVariant);
  // The encoded length counts a terminating zero, which is cut off here so that it does not become
  // part of the ticket.
  out.resize(out.find('\0'));
  return out;
}

const char* TicketCheckText(TicketCheck check) {
  switch (check) {
    case TicketCheck::Valid: return "valid";
    case TicketCheck::Malformed: return "malformed room ticket";
    case TicketCheck::Forged: return "room ticket not signed by the backend";
    case TicketCheck::Expired: return "expired room ticket";
  }
  return "malformed room ticket";
}

TicketCheck CheckRoomTicket(std::string_view ticket, const PublicKey& key, std::int64_t nowUnixSeconds, RoomTicketClaims& out) {
  if (!SodiumReady() || ticket.empty() || ticket.size() > kRoomTicketBytes) return TicketCheck::Malformed;
  Bytes raw(ticket.size());
  std::size_t length = 0;
  const char* end = nullptr;
  // Decoding must consume the whole text, and the result must be longer than a signature, or the
  // subtraction below would leave no payload.
  if (sodium_base642bin(raw.data(), raw.size(), ticket.data(), ticket.size(), nullptr, &length, &end, kVariant) != 0 ||
      end != ticket.data() + ticket.size() || length <= crypto_sign_BYTES) {
    return TicketCheck::Malformed;
  }
  raw.resize(length);
  const Bytes payload(raw.begin(), raw.end() - crypto_sign_BYTES);
  const Bytes message = Signed(payload);
  // Verified before any field is read, so the parser sees only payloads the key holder signed.
  if (crypto_sign_verify_detached(raw.data() + payload.size(), message.data(), message.size(), key.data()) != 0) {
    return TicketCheck::Forged;
  }
  WireReader in(payload);
  const std::uint8_t version = in.U8();
  RoomTicketClaims claims;
  claims.playerId = in.Text(kFieldBytes);
  claims.name = in.Text(kFieldBytes);
  const std::uint64_t high = in.U32();
  const std::uint64_t low = in.U32();
  if (!in.Done() || version != kVersion || claims.playerId.empty()) return TicketCheck::Malformed;
  claims.expires = static_cast<std::int64_t>((high << 32) | low);
  // The expiry second itself is already too late: with expires 1000, a ticket passes at 999 and
  // fails at 1000.
  if (claims.expires <= nowUnixSeconds) return TicketCheck::Expired;
  out = std::move(claims);
  return TicketCheck::Valid;
}

}  // namespace rooms
