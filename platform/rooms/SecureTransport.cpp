/*
 * Puts encryption between a plain transport and the room code, on either side. A client with a
 * pinned key sends a hello holding a fresh public key; the server answers with its own and a
 * signature over both, and each side derives a receive key and a send key. From then on Send seals
 * and Poll opens what the inner transport carries. Poll also drives the handshake, so no session
 * exists until it has been called. The server reports a peer as Connected before the handshake, a
 * pinned client only after it.
 */
#include "platform/rooms/SecureTransport.h"

#include <sodium.h>

#include <cstring>

#include <string_view>

#include "platform/engine/Log.h"
#include "platform/rooms/RoomProtocol.h"

namespace rooms {

namespace {

constexpr std::uint8_t kHandshakeVersion = 1;
// With 32-byte keys and a 64-byte signature a hello is 34 bytes and an answer 98, so IsHandshake
// tells the two apart by their exact size.
constexpr std::size_t kHelloBytes = 2 + crypto_kx_PUBLICKEYBYTES;
constexpr std::size_t kAnswerBytes = 2 + crypto_kx_PUBLICKEYBYTES + crypto_sign_BYTES;
// What the server's signature covers starts with this, so it can be nothing else.
constexpr std::string_view kContext = "room-handshake\n";

// Messages are sized once and filled in place: GCC 12 takes growing a small vector for an overflow.
Bytes HandshakeSigned(const std::uint8_t* clientKey, const std::uint8_t* serverKey) {
  // Both sides must build the same bytes, client key first, or the signature does not verify.
  // Having both fresh keys in it ties an answer to one handshake.
  Bytes message(kContext.size() + 2 * crypto_kx_PUBLICKEYBYTES);
  std::memcpy(message.data(), kContext.data(), kContext.size());
  std::memcpy(message.data() + kContext.size(), clientKey, crypto_kx_PUBLICKEYBYTES);
  std::memcpy(message.data() + kContext.size() + crypto_kx_PUBLICKEYBYTES, serverKey, crypto_kx_PUBLICKEYBYTES);
  return message;
}

// The handshake's mark and version, then a key-exchange key; `size` leaves room for more.
Bytes HandshakeMessage(const std::uint8_t* key, std::size_t size) {
  Bytes message(size);
  message[0] = kHandshakeMark;
  message[1] = kHandshakeVersion;
  std::memcpy(message.data() + 2, key, crypto_kx_PUBLICKEYBYTES);
  return message;
}

bool IsHandshake(const Bytes& data, std::size_t size) {
  return data.size() == size && data[0] == kHandshakeMark && data[1] == kHandshakeVersion;
}

void Nonce(std::uint64_t counter, std::uint8_t (&nonce)[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES]) {
  // The counter fills the first 8 of the 24 bytes and the rest stay zero, so a nonce is unique as
  // long as the counter does not repeat under one key.
  sodium_memzero(nonce, sizeof nonce);
  for (int i = 0; i < 8; ++i) nonce[i] = static_cast<std::uint8_t>(counter >> (8 * i));
}

}  // namespace

SealedSession::~SealedSession() {
  sodium_memzero(rx.data(), rx.size());
  sodium_memzero(tx.data(), tx.size());
}

Bytes SealedSession::Seal(Channel channel, const Bytes& plain) {
  // One counter serves all channels because they share the tx key, and a nonce must not be used
  // twice with a key. The first message gets 1, as Open rejects 0, and a single channel may see
  // gaps.
  const std::uint64_t counter = ++sent_;
  Bytes out(8 + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
  for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counter >> (8 * i));
  std::uint8_t nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  Nonce(counter, nonce);
  // The channel is authenticated but not sent: a message sealed for one channel does not open on
  // another.
  const auto ad = static_cast<std::uint8_t>(channel);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + 8, &length, plain.data(), plain.size(), &ad, 1, nullptr, nonce,
                                             tx.data());
  out.resize(8 + length);
  return out;
}

std::optional<Bytes> SealedSession::Open(Channel channel, const Bytes& sealed) {
  const auto index = static_cast<std::size_t>(channel);
  if (sealed.size() < kOverhead || index >= windows_.size()) return std::nullopt;
  std::uint64_t counter = 0;
  for (int i = 0; i < 8; ++i) counter |= static_cast<std::uint64_t>(sealed[static_cast<std::size_t>(i)]) << (8 * i);
  Window& window = windows_[index];
  // Ordered channels take only what is newer than the last; voice comes in any order, so its
  // window remembers the last 64.
  const bool ordered = channel != Channel::Unreliable;
  if (counter == 0) return std::nullopt;
  if (counter <= window.top) {
    // With top at 10, counter 7 has age 3 and is taken on the unordered channel only if bit 3 of
    // seen is clear. The age is tested against 64 first, as a shift that wide is undefined.
    const std::uint64_t age = window.top - counter;
    if (ordered || age >= 64 || (window.seen >> age) & 1u) return std::nullopt;
  }
  std::uint8_t nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  Nonce(counter, nonce);
  const auto ad = static_cast<std::uint8_t>(channel);
  Bytes plain(sealed.size() - 8);
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, sealed.data() + 8, sealed.size() - 8, &ad, 1,
                                                 nonce, rx.data()) != 0) {
    return std::nullopt;
  }
  plain.resize(length);
  // The window moves only after decryption succeeded, so a made-up counter cannot push it ahead
  // and shut out real messages. Going from top 10 to 13 shifts seen by 3, which puts 10 at bit 3
  // and 13 at bit 0.
  if (counter > window.top) {
    const std::uint64_t shift = counter - window.top;
    window.seen = shift >= 64 ? 0 : window.seen << shift;
    window.seen |= 1u;
    window.top = counter;
  } else {
    window.seen |= std::uint64_t{1} << (window.top - counter);
  }
  return plain;
}

SecureServerTransport::SecureServerTransport(ServerTransport& inner, SigningKey key) : inner_(inner), key_(std::move(key)) {
  SodiumReady();
}

SecureServerTransport::~SecureServerTransport() = default;

void SecureServerTransport::Send(PeerId peer, Channel channel, const Bytes& data) {
  auto it = peers_.find(peer);
  // Before its handshake a peer has no keys: nothing goes to it.
  if (it == peers_.end() || !it->second.session) return;
  inner_.Send(peer, channel, it->second.session->Seal(channel, data));
}

void SecureServerTransport::SendMany(const std::vector<PeerId>& peers, Channel channel, const Bytes& data) {
  // Each peer has keys of its own, so each its own copy.
  for (PeerId peer : peers) Send(peer, channel, data);
}

void SecureServerTransport::Disconnect(PeerId peer) {
  peers_.erase(peer);
  inner_.Disconnect(peer);
}

void SecureServerTransport::Abandon(PeerId peer) {
  peers_.erase(peer);
  inner_.Abandon(peer);
}

// Ends a peer from this side. The Disconnected event is made here because the peer is erased, and
// Poll drops the inner transport's own event for an id it no longer knows, so the end is told
// once.
void SecureServerTransport::Let(PeerId id, std::vector<TransportEvent>& out) {
  ++rejected_;
  peers_.erase(id);
  inner_.Disconnect(id);
  out.push_back({TransportEvent::Kind::Disconnected, id, Channel::Reliable, {}, {}});
}

void SecureServerTransport::Poll(std::vector<TransportEvent>& out) {
  events_.clear();
  inner_.Poll(events_);
  for (TransportEvent& e : events_) {
    if (e.kind == TransportEvent::Kind::Connected) {
      // A fresh entry without a session, so a reused id cannot carry over old keys.
      peers_[e.peer] = Peer{};
      out.push_back(std::move(e));
      continue;
    }
    auto it = peers_.find(e.peer);
    if (e.kind == TransportEvent::Kind::Disconnected) {
      if (it != peers_.end()) {
        peers_.erase(it);
        out.push_back(std::move(e));
      }
      continue;
    }
    if (it == peers_.end()) continue;
    Peer& peer = it->second;
    if (peer.session) {
      std::optional<Bytes> plain = peer.session->Open(e.channel, e.data);
      if (plain) {
        e.data = std::move(*plain);
        out.push_back(std::move(e));
      } else if (e.channel == Channel::Reliable) {
        // The ordered channel loses nothing: a message that does not open was tampered with.
        Let(e.peer, out);
      } else {
        // On the other channels a message that does not open costs only itself; the peer stays.
        ++rejected_;
      }
      continue;
    }
    if (e.channel != Channel::Reliable || !IsHandshake(e.data, kHelloBytes)) {
      // A plain client is told, in the clear, what it lacks.
      WireWriter w;
      w.U8(static_cast<std::uint8_t>(ServerOp::Refused));
      w.Text("this room server seals its traffic: its key must be pinned (RoomServers region=host:port#KEY)");
      inner_.Send(e.peer, Channel::Reliable, w.Data());
      Let(e.peer, out);
      continue;
    }
    const std::uint8_t* clientKey = e.data.data() + 2;
    std::uint8_t ownPublic[crypto_kx_PUBLICKEYBYTES];
    std::uint8_t ownSecret[crypto_kx_SECRETKEYBYTES];
    crypto_kx_keypair(ownPublic, ownSecret);
    auto session = std::make_unique<SealedSession>();
    const bool derived = crypto_kx_server_session_keys(session->rx.data(), session->tx.data(), ownPublic, ownSecret, clientKey) == 0;
    // The secret half is needed only for this derivation and is wiped whether or not it worked.
    sodium_memzero(ownSecret, sizeof ownSecret);
    if (!derived) {
      Let(e.peer, out);
      continue;
    }
    const Bytes message = HandshakeSigned(clientKey, ownPublic);
    Bytes answer = HandshakeMessage(ownPublic, kAnswerBytes);
    crypto_sign_detached(answer.data() + 2 + crypto_kx_PUBLICKEYBYTES, nullptr, message.data(), message.size(), key_.secretKey.data());
    // The answer goes through inner_ unsealed, since the client has no session keys until it reads
    // this. The session is stored afterwards, and from then on Send works for this peer.
    inner_.Send(e.peer, Channel::Reliable, answer);
    peer.session = std::move(session);
  }
}

SecureClientTransport::SecureClientTransport(std::unique_ptr<ClientTransport> inner) : inner_(std::move(inner)) {
  SodiumReady();
}

SecureClientTransport::~SecureClientTransport() { sodium_memzero(ownSecret_.data(), ownSecret_.size()); }

bool SecureClientTransport::Connect(const std::string& address) {
  // Any earlier connection ends first, so its session cannot be used with the new address.
  Disconnect();
  const auto hash = address.find('#');
  pinned_.reset();
  failure_ = ConnectFailure::None;
  // Without a '#', find gives npos and substr keeps the whole text; "host:5000#KEY" leaves
  // "host:5000" to dial.
  address_ = address.substr(0, hash);
  if (hash != std::string::npos) {
    pinned_ = ParseKeyText(std::string_view(address).substr(hash + 1));
    if (!pinned_) {
      if (!quiet_) engine::Log::Warning("the key pinned for the room server " + address_ + " is not a key");
      failure_ = ConnectFailure::PinnedKeyNotAKey;
      // An unreadable pin stops here rather than falling back to a plain connection.
      return false;
    }
  }
  return inner_->Connect(address_);
}

void SecureClientTransport::Send(Channel channel, const Bytes& data) {
  if (!pinned_) {
    inner_->Send(channel, data);
    return;
  }
  // Until the handshake is finished, data for a pinned server is dropped, not queued.
  if (session_) inner_->Send(channel, session_->Seal(channel, data));
}

void SecureClientTransport::Disconnect() {
  inner_->Disconnect();
  awaiting_ = false;
  session_.reset();
}

// Poll must return right after calling this: the connection is gone, and the events still in the
// batch belong to it.
void SecureClientTransport::Fail(const char* why, ConnectFailure failure, std::vector<TransportEvent>& out) {
  if (!quiet_) engine::Log::Warning(std::string("room server ") + address_ + ": " + why + "; not connected");
  Disconnect();
  failure_ = failure;
  out.push_back({TransportEvent::Kind::Disconnected, 0, Channel::Reliable, {}, {}});
}

void SecureClientTransport::Poll(std::vector<TransportEvent>& out) {
  if (!pinned_) {
    inner_->Poll(out);
    return;
  }
  events_.clear();
  inner_->Poll(events_);
  for (TransportEvent& e : events_) {
    if (e.kind == TransportEvent::Kind::Connected) {
      // The key pair is new for every connection. The inner Connected event is held back, and the
      // caller gets one only when the session exists.
      crypto_kx_keypair(ownPublic_.data(), ownSecret_.data());
      inner_->Send(Channel::Reliable, HandshakeMessage(ownPublic_.data(), kHelloBytes));
      awaiting_ = true;
      continue;
    }
    if (e.kind == TransportEvent::Kind::Disconnected) {
      // Let in, but never answered the key exchange: a server that seals would have.
      if (awaiting_) {
        if (!quiet_) engine::Log::Warning("room server " + address_ + ": it did not answer the key exchange; not connected");
        failure_ = ConnectFailure::NotSealed;
      }
      awaiting_ = false;
      session_.reset();
      out.push_back(std::move(e));
      continue;
    }
    if (session_) {
      std::optional<Bytes> plain = session_->Open(e.channel, e.data);
      if (plain) {
        e.data = std::move(*plain);
        out.push_back(std::move(e));
      } else if (e.channel == Channel::Reliable) {
        Fail("a message did not open", ConnectFailure::SealBroken, out);
        return;
      }
      continue;
    }
    if (!awaiting_) continue;
    if (e.channel != Channel::Reliable || !IsHandshake(e.data, kAnswerBytes)) {
      Fail("it does not seal its traffic", ConnectFailure::NotSealed, out);
      return;
    }
    const std::uint8_t* serverKey = e.data.data() + 2;
    const Bytes message = HandshakeSigned(ownPublic_.data(), serverKey);
    // The signature is checked before any session key is derived, so a server that has not proved
    // its key gets no session.
    if (crypto_sign_verify_detached(e.data.data() + 2 + crypto_kx_PUBLICKEYBYTES, message.data(), message.size(), pinned_->data()) != 0) {
      Fail("its key is not the pinned one", ConnectFailure::WrongKey, out);
      return;
    }
    auto session = std::make_unique<SealedSession>();
    const bool derived =
        crypto_kx_client_session_keys(session->rx.data(), session->tx.data(), ownPublic_.data(), ownSecret_.data(), serverKey) == 0;
    sodium_memzero(ownSecret_.data(), ownSecret_.size());
    if (!derived) {
      Fail("the key exchange failed", ConnectFailure::SealBroken, out);
      return;
    }
    awaiting_ = false;
    // The session is in place before Connected is reported, so the caller's first Send is sealed
    // instead of dropped.
    session_ = std::move(session);
    out.push_back({TransportEvent::Kind::Connected, 0, Channel::Reliable, {}, {}});
  }
}

}  // namespace rooms
