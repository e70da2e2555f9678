#pragma once
// The in-process room server as the game's own runs: its traffic sealed with a key that the
// clients pin, and a player let in only with a room ticket signed by the backend's key.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomServer.h"
#include "platform/rooms/RoomTicket.h"
#include "platform/rooms/SecureTransport.h"

namespace testing_rooms {

class SealedRooms {
 public:
  // The servers' and the tickets' clock: tickets are made to be valid at it.
  static constexpr std::int64_t kNow = 1'900'000'000;

  SealedRooms() : serverKey_(*rooms::NewSigningKey()), backendKey_(*rooms::NewSigningKey()) {}

  // The server's side over `inner`, and the server made to check tickets.
  rooms::ServerTransport& Seal(rooms::ServerTransport& inner) {
    sealed_ = std::make_unique<rooms::SecureServerTransport>(inner, serverKey_);
    return *sealed_;
  }
  void CheckTickets(rooms::RoomServer& server) const {
    server.RequireTickets(backendKey_.publicKey, [] { return kNow; });
  }
  // An address with the server's key pinned, and a ticket as the backend would give it.
  std::string Pinned(const std::string& address) const { return address + "#" + rooms::KeyText(serverKey_.publicKey); }
  std::string Ticket(const std::string& id, const std::string& name) const {
    return rooms::IssueRoomTicket(backendKey_, {id, name, kNow + 600});
  }
  static std::unique_ptr<rooms::ClientTransport> Client(std::unique_ptr<rooms::ClientTransport> inner) {
    return std::make_unique<rooms::SecureClientTransport>(std::move(inner));
  }

 private:
  rooms::SigningKey serverKey_;
  rooms::SigningKey backendKey_;
  std::unique_ptr<rooms::SecureServerTransport> sealed_;
};

}  // namespace testing_rooms
