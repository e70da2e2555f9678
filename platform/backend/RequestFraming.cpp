/*
 * Runs a state machine over the bytes of a request, however they are split across calls of Feed:
 * the head's lines, then for a chunked body size line, data and CRLF in turn, until a size of zero
 * leads to the trailers. Start has to come before each request, since in the Done stage bytes are
 * passed over. A fault in the head is only marked and reading goes on, while a fault in the chunks
 * stops Feed until the next Start.
 */
#include "platform/backend/RequestFraming.h"

#include <algorithm>
#include <strings.h>

namespace backend {

namespace {

// Longer lines are cut here to bound memory, so a header whose colon comes after 256 characters
// counts as malformed.
constexpr std::size_t kLineStart = 256;

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// An empty value passes, an empty name does not. "Host : x" fails on the space, and so does a
// folded line that begins with one.
bool WellFormedHeader(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

void RequestFraming::Start() {
  stage_ = Stage::Head;
  headLines_ = 0;
  line_.clear();
  crPending_ = bareCr_ = nul_ = endedByCr_ = false;
  chunked_ = false;
  chunkLeft_ = 0;
  endSeen_ = 0;
  badHead_ = badChunks_ = false;
}

void RequestFraming::EndHeadLine() {
  const std::string_view line(line_);
  if (bareCr_ || nul_) badHead_ = true;
  if (headLines_++ == 0) return;  // the request line, which the library parses itself
  // The empty line ends the head, and only a transfer-encoding header seen before it leads on to
  // chunks.
  if (line.empty()) {
    stage_ = chunked_ ? Stage::ChunkSize : Stage::Done;
    return;
  }
  if (!WellFormedHeader(line)) {
    badHead_ = true;
    return;
  }
  // Any other encoding than chunks alone is refused before the body is read.
  const std::size_t colon = line.find(':');
  if (colon == 17 && strncasecmp(line.data(), "transfer-encoding", 17) == 0) chunked_ = true;
}

bool RequestFraming::EndChunkLine() {
  // 1*HEXDIG, then at most an extension after a semicolon, ended by CRLF.
  const std::string_view line(line_);
  const std::size_t digits = static_cast<std::size_t>(std::find_if_not(line.begin(), line.end(), HexDigit) - line.begin());
  // At most 15 hex digits keep the size below 2^60, so the sum cannot overflow. For "1A;x" there
  // are two digits, giving 1 * 16 + 10 = 26.
  if (bareCr_ || nul_ || !endedByCr_ || digits == 0 || digits > 15 || (digits < line.size() && line[digits] != ';')) return false;
  chunkLeft_ = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = line[i];
    chunkLeft_ = chunkLeft_ * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  stage_ = chunkLeft_ == 0 ? Stage::Trailers : Stage::ChunkData;
  return true;
}

bool RequestFraming::EndTrailerLine() {
  const std::string_view line(line_);
  if (bareCr_ || nul_ || !endedByCr_) return false;
  if (line.empty()) {
    stage_ = Stage::Done;
    return true;
  }
  return WellFormedHeader(line);
}

bool RequestFraming::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && !badChunks_; ++i) {
    const char c = data[i];
    switch (stage_) {
      case Stage::Done: return true;
      case Stage::ChunkData: {
        // Skips the data in one step. The loop adds the last one to i, hence take - 1; chunkLeft_
        // is above zero in this stage. With 5 bytes left and 3 at hand, 2 remain for the next
        // call.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(chunkLeft_, size - i));
        chunkLeft_ -= take;
        i += take - 1;
        if (chunkLeft_ == 0) {
          stage_ = Stage::ChunkEnd;
          endSeen_ = 0;
        }
        continue;
      }
      case Stage::ChunkEnd:
        // The CRLF after a chunk's data, and nothing else.
        if (c != (endSeen_ == 0 ? '\r' : '\n')) {
          badChunks_ = true;
          break;
        }
        if (++endSeen_ == 2) {
          stage_ = Stage::ChunkSize;
          line_.clear();
        }
        continue;
      case Stage::Head:
      case Stage::ChunkSize:
      case Stage::Trailers: break;
    }
    if (badChunks_) break;
    if (c == '\n') {
      // Kept for the chunk and trailer lines, which insist on CRLF; a head line may end in LF
      // alone.
      endedByCr_ = crPending_;
      if (stage_ == Stage::Head) {
        EndHeadLine();
      } else if (!(stage_ == Stage::ChunkSize ? EndChunkLine() : EndTrailerLine())) {
        badChunks_ = true;
      }
      line_.clear();
      crPending_ = bareCr_ = nul_ = false;
      continue;
    }
    // A CR ends a line only right before its LF.
    if (crPending_) {
      // The CR was held back until the next byte showed that it does not end the line, so it is
      // added now, ahead of that byte.
      bareCr_ = true;
      if (line_.size() < kLineStart) line_.push_back('\r');
    }
    crPending_ = c == '\r';
    if (c == '\0') nul_ = true;
    if (!crPending_ && line_.size() < kLineStart) line_.push_back(c);
  }
  return !badChunks_;
}

}  // namespace backend
