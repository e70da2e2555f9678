#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rooms {

using Bytes = std::vector<std::uint8_t>;

// A property value or call argument: nothing (a removed key, a missing argument), a boolean,
// a 32-bit integer, a float, a text or a byte array.
using RoomValue = std::variant<std::monostate, bool, std::int32_t, float, std::string, Bytes>;
using PropertyTable = std::map<std::string, RoomValue>;
using Arguments = std::vector<RoomValue>;

// Bytes on the wire, little-endian, lengths as u32 in front.
class WireWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v);
  void Text(std::string_view v);
  void Blob(std::span<const std::uint8_t> v);
  void Value(const RoomValue& v);
  void Table(const PropertyTable& t);
  void Args(const Arguments& a);
  Bytes& Data() { return out_; }
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }

 private:
  Bytes out_;
};

// Reads what a peer sent: every length is checked against what is left and against its
// limit; one failure makes the reader fail for good, so a message is taken whole or not at all.
class WireReader {
 public:
  WireReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  explicit WireReader(const Bytes& b) : WireReader(b.data(), b.size()) {}

  std::uint8_t U8();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32();
  bool Bool();
  std::string Text(std::size_t maxBytes);
  Bytes Blob(std::size_t maxBytes);
  // The same, as a view into the message being read.
  std::span<const std::uint8_t> BlobView(std::size_t maxBytes);
  // Text and byte values up to maxValueBytes; a table up to maxKeys keys of up to maxKeyBytes.
  RoomValue Value(std::size_t maxValueBytes);
  PropertyTable Table(std::size_t maxKeys, std::size_t maxKeyBytes, std::size_t maxValueBytes);
  Arguments Args(std::size_t maxCount, std::size_t maxValueBytes);
  bool Ok() const { return ok_; }
  // Ok and nothing left over.
  bool Done() const { return ok_ && p_ == end_; }
  void Fail() { ok_ = false; }

 private:
  bool Need(std::size_t n);
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  bool ok_ = true;
};

// The size a value takes in a message, for the per-key limits.
std::size_t ValueBytes(const RoomValue& v);

template <class T>
const T* ValueAs(const RoomValue& v) {
  return std::get_if<T>(&v);
}
template <class T>
const T* Find(const PropertyTable& t, std::string_view key) {
  auto it = t.find(std::string(key));
  return it == t.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace rooms
