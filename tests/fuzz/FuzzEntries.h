#pragma once
#include <string_view>

// One entry per reader of outside input. Each hands its input to the game's or a server's own
// reading code the way that code meets it (a stored text, a peer's message, a reply), and only
// returns: a fault shows as a sanitizer report or a crash. The fuzz targets and the replay test
// call the same entries.
namespace fuzz {

void CarCollection(std::string_view input);
void Badges(std::string_view input);
void CareerRecord(std::string_view input);
void MissionRecord(std::string_view input);
void PlayerData(std::string_view input);
void Settings(std::string_view input);
void DecalJpeg(std::string_view input);
void RoomServer(std::string_view input);
void RoomClient(std::string_view input);
void SealedRoom(std::string_view input);
void BackendRequest(std::string_view input);
void BackendReply(std::string_view input);
void TerminalCommand(std::string_view input);
void CityLayout(std::string_view input);

struct Entry {
  const char* name;  // also the folder of its corpus under tests/fuzz/corpus
  void (*run)(std::string_view);
};

inline constexpr Entry kEntries[] = {
    {"CarCollection", CarCollection},   {"Badges", Badges},
    {"CareerRecord", CareerRecord},     {"MissionRecord", MissionRecord},
    {"PlayerData", PlayerData},         {"Settings", Settings},
    {"DecalJpeg", DecalJpeg},           {"RoomServer", RoomServer},
    {"RoomClient", RoomClient},         {"BackendRequest", BackendRequest},
    {"BackendReply", BackendReply},     {"TerminalCommand", TerminalCommand},
    {"CityLayout", CityLayout},         {"SealedRoom", SealedRoom},
};

}  // namespace fuzz
