/*
 * Turns property changes into text lines and searches the recorded lines for the tests. The two
 * property notifications format their table through ShowTable and Show and append to the same list
 * that Has, Count and IndexOf read, so a test has to give the exact text.
 */
#include "tests/support/RoomTestPeer.h"

#include <algorithm>

namespace testing_rooms {

namespace {
// Strings get quotes so that '2' differs from the integer 2; bytes and floats show only their
// type, not their value.
std::string Show(const rooms::RoomValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return "'" + *s + "'";
  if (std::holds_alternative<rooms::Bytes>(v)) return "bytes";
  if (std::holds_alternative<float>(v)) return "float";
  return "none";
}
// Pairs follow the table's own order: an integer map of 2 and a string pw of x give
// "map=2,pw='x'". An empty table gives empty text, so its line is "room " with the trailing space.
std::string ShowTable(const rooms::PropertyTable& t) {
  std::string out;
  for (const auto& [k, v] : t) {
    if (!out.empty()) out += ",";
    out += k + "=" + Show(v);
  }
  return out;
}
}  // namespace

bool RecordingListener::Has(const std::string& line) const { return IndexOf(line) >= 0; }

int RecordingListener::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

int RecordingListener::IndexOf(const std::string& line) const {
  auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

void RecordingListener::OnRoomPropertiesChanged(const rooms::PropertyTable& t) { lines.push_back("room " + ShowTable(t)); }

void RecordingListener::OnPlayerPropertiesChanged(const rooms::RoomPlayer& p, const rooms::PropertyTable& t) {
  lines.push_back("player " + std::to_string(p.actor) + " " + ShowTable(t));
}

}  // namespace testing_rooms
