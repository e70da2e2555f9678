#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

// Follows a request byte for byte as the HTTP library reads it: its head line by line up to the
// empty line, then a chunked body's chunks. What a proxy in front might read otherwise is marked:
// a bare CR or a NUL in a line of the head, a header line folded onto the last, a name with
// space before its colon or no colon at all; a chunk size that is not hex digits with an
// optional ";extension", a chunk not followed by CRLF, a bare CR or a NUL in the chunks' lines.
class RequestFraming {
 public:
  // A new request begins.
  void Start();
  // Takes the bytes the library read; false once the chunks went wrong, and from then on: the
  // read fails there, before the library has a body it would hand on.
  bool Feed(const char* data, std::size_t size);
  bool BadHead() const { return badHead_; }
  bool BadChunks() const { return badChunks_; }

 private:
  enum class Stage { Head, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };
  // A line of the head or of the chunks ended (without its line end).
  void EndHeadLine();
  bool EndChunkLine();
  bool EndTrailerLine();
  Stage stage_ = Stage::Done;
  std::size_t headLines_ = 0;
  // The start of the line being read, which is all a check needs; CR and NUL are seen anywhere.
  std::string line_;
  bool crPending_ = false;
  bool bareCr_ = false;
  bool nul_ = false;
  bool endedByCr_ = false;
  bool chunked_ = false;
  std::uint64_t chunkLeft_ = 0;
  int endSeen_ = 0;
  bool badHead_ = false;
  bool badChunks_ = false;
};

// Whether one header line (without its line end) is a name of token characters, a colon and
// a value.
bool WellFormedHeader(std::string_view line);

}  // namespace backend
