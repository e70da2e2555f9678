/*
 * Turns property values, tables and argument lists into little-endian bytes and back. The writer
 * appends to one buffer and checks no limits; the reader walks a pointer through a message it does
 * not own and keeps one ok_ flag for the whole of it. After a failed read the results are zeros or
 * empties, so a caller learns whether they mean anything only from Ok or Done.
 */
#include "platform/rooms/RoomValue.h"

#include <cstring>

namespace rooms {

namespace {
// These numbers go over the wire in front of each value, so writer and reader must agree on them:
// the integer 5 is written as the bytes 2, 5, 0, 0, 0.
enum Tag : std::uint8_t { kNone = 0, kBool = 1, kInt = 2, kFloat = 3, kText = 4, kBytes = 5 };
}

void WireWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::F32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  U32(bits);
}

void WireWriter::Text(std::string_view v) {
  U32(static_cast<std::uint32_t>(v.size()));
  out_.insert(out_.end(), v.begin(), v.end());
}

void WireWriter::Blob(std::span<const std::uint8_t> v) {
  U32(static_cast<std::uint32_t>(v.size()));
  out_.insert(out_.end(), v.begin(), v.end());
}

void WireWriter::Value(const RoomValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) {
    U8(kBool);
    U8(*b ? 1 : 0);
  } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
    U8(kInt);
    I32(*i);
  } else if (const auto* f = std::get_if<float>(&v)) {
    U8(kFloat);
    F32(*f);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    U8(kText);
    Text(*s);
  } else if (const auto* y = std::get_if<Bytes>(&v)) {
    U8(kBytes);
    Blob(*y);
  } else {
    U8(kNone);
  }
}

void WireWriter::Table(const PropertyTable& t) {
  // The map iterates in key order, so the same table is written in the same order each time. A key
  // holding nothing is still written, with kNone after it.
  U32(static_cast<std::uint32_t>(t.size()));
  for (const auto& [k, v] : t) {
    Text(k);
    Value(v);
  }
}

void WireWriter::Args(const Arguments& a) {
  U32(static_cast<std::uint32_t>(a.size()));
  for (const auto& v : a) Value(v);
}

bool WireReader::Need(std::size_t n) {
  // Compares with the bytes left rather than forming p_ + n, which a huge length would push past
  // the buffer's end. A failure here also makes the later reads fail.
  if (!ok_ || static_cast<std::size_t>(end_ - p_) < n) ok_ = false;
  return ok_;
}

std::uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return *p_++;
}

std::uint32_t WireReader::U32() {
  if (!Need(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
  p_ += 4;
  return v;
}

float WireReader::F32() {
  const std::uint32_t bits = U32();
  float v = 0;
  std::memcpy(&v, &bits, 4);
  return v;
}

bool WireReader::Bool() {
  const std::uint8_t b = U8();
  if (b > 1) ok_ = false;
  return b == 1;
}

std::string WireReader::Text(std::size_t maxBytes) {
  const std::uint32_t n = U32();
  // An over-long length fails here, and Need then returns false because ok_ is already off, so
  // nothing is allocated for it.
  if (n > maxBytes) ok_ = false;
  if (!Need(n)) return {};
  std::string s(reinterpret_cast<const char*>(p_), n);
  p_ += n;
  return s;
}

Bytes WireReader::Blob(std::size_t maxBytes) {
  const auto view = BlobView(maxBytes);
  return Bytes(view.begin(), view.end());
}

std::span<const std::uint8_t> WireReader::BlobView(std::size_t maxBytes) {
  const std::uint32_t n = U32();
  if (n > maxBytes) ok_ = false;
  if (!Need(n)) return {};
  // The view points into the message's own bytes, so it is valid only as long as they are.
  std::span<const std::uint8_t> view(p_, n);
  p_ += n;
  return view;
}

RoomValue WireReader::Value(std::size_t maxValueBytes) {
  switch (U8()) {
    case kNone: return std::monostate{};
    case kBool: return Bool();
    case kInt: return I32();
    case kFloat: return F32();
    case kText: return Text(maxValueBytes);
    case kBytes: return Blob(maxValueBytes);
    default: ok_ = false; return std::monostate{};
  }
}

PropertyTable WireReader::Table(std::size_t maxKeys, std::size_t maxKeyBytes, std::size_t maxValueBytes) {
  PropertyTable t;
  const std::uint32_t n = U32();
  if (n > maxKeys) ok_ = false;
  for (std::uint32_t i = 0; ok_ && i < n; ++i) {
    std::string key = Text(maxKeyBytes);
    if (key.empty()) ok_ = false;
    RoomValue v = Value(maxValueBytes);
    // The check keeps a half-read pair out of the table; a key sent twice keeps its last value.
    if (ok_) t[std::move(key)] = std::move(v);
  }
  return ok_ ? t : PropertyTable{};
}

Arguments WireReader::Args(std::size_t maxCount, std::size_t maxValueBytes) {
  Arguments a;
  const std::uint32_t n = U32();
  if (n > maxCount) ok_ = false;
  for (std::uint32_t i = 0; ok_ && i < n; ++i) a.push_back(Value(maxValueBytes));
  return ok_ ? a : Arguments{};
}

std::size_t ValueBytes(const RoomValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return s->size();
  if (const auto* b = std::get_if<Bytes>(&v)) return b->size();
  return 4;
}

}  // namespace rooms
