#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/rooms/RoomKeys.h"
#include "platform/rooms/RoomTransport.h"

namespace rooms {

// One side's keys of a sealed connection and what it has seen. Every message goes out as its
// counter (8 bytes) and its XChaCha20-Poly1305 ciphertext, bound to its channel; a message whose
// counter was seen already, or on an ordered channel one older than the last, is rejected.
class SealedSession {
 public:
  static constexpr std::size_t kOverhead = 8 + 16;
  std::array<std::uint8_t, 32> rx{};
  std::array<std::uint8_t, 32> tx{};
  ~SealedSession();
  Bytes Seal(Channel channel, const Bytes& plain);
  std::optional<Bytes> Open(Channel channel, const Bytes& sealed);

 private:
  struct Window {
    std::uint64_t top = 0;
    std::uint64_t seen = 0;  // bit n: top - n was taken
  };
  std::uint64_t sent_ = 0;
  std::array<Window, kChannelCount> windows_{};
};

// The handshake that opens a sealed connection: the client sends a fresh key-exchange key, the
// server answers with one of its own signed by its long-term key, which the client has pinned.
// Both derive the session's keys (libsodium's crypto_kx); a server that cannot sign with the
// pinned key, as a man in the middle cannot, is refused by the client.
inline constexpr std::uint8_t kHandshakeMark = 0xF0;

// The server's side: every peer must open with the handshake; until then nothing it sends is
// handed on, and a peer that opens with anything else is told why and let go. Sizes and rates
// are the room server's, on what was opened.
class SecureServerTransport final : public ServerTransport {
 public:
  SecureServerTransport(ServerTransport& inner, SigningKey key);
  ~SecureServerTransport() override;

  void Send(PeerId peer, Channel channel, const Bytes& data) override;
  void SendMany(const std::vector<PeerId>& peers, Channel channel, const Bytes& data) override;
  void Disconnect(PeerId peer) override;
  void Abandon(PeerId peer) override;
  void Poll(std::vector<TransportEvent>& out) override;

  // Messages that failed to open, replays included, and handshakes refused.
  std::uint64_t RejectedCount() const { return rejected_; }

 private:
  struct Peer {
    std::unique_ptr<SealedSession> session;
  };
  void Let(PeerId id, std::vector<TransportEvent>& out);
  ServerTransport& inner_;
  SigningKey key_;
  std::map<PeerId, Peer> peers_;
  std::vector<TransportEvent> events_;
  std::uint64_t rejected_ = 0;
};

// The client's side. "host:port#KEY" pins the server's public key and seals the connection,
// which is reported connected only once the server proved that key; "host:port" alone is a
// plain connection, which only a server on a trusted network takes.
class SecureClientTransport final : public ClientTransport {
 public:
  explicit SecureClientTransport(std::unique_ptr<ClientTransport> inner);
  ~SecureClientTransport() override;

  bool Connect(const std::string& address) override;
  void Send(Channel channel, const Bytes& data) override;
  void Disconnect() override;
  void Poll(std::vector<TransportEvent>& out) override;

  // The connection is sealed and the server proved its key.
  bool Sealed() const { return session_ != nullptr; }
  ConnectFailure LastFailure() const override { return failure_; }
  void SetQuiet(bool quiet) override {
    quiet_ = quiet;
    inner_->SetQuiet(quiet);
  }

 private:
  void Fail(const char* why, ConnectFailure failure, std::vector<TransportEvent>& out);
  std::unique_ptr<ClientTransport> inner_;
  std::optional<PublicKey> pinned_;
  std::string address_;
  std::array<std::uint8_t, 32> ownPublic_{};
  std::array<std::uint8_t, 32> ownSecret_{};
  bool awaiting_ = false;
  ConnectFailure failure_ = ConnectFailure::None;
  bool quiet_ = false;
  std::unique_ptr<SealedSession> session_;
  std::vector<TransportEvent> events_;
};

}  // namespace rooms
