#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

// One decal save: where the edit ray stood, the stamp's size and turn, the decal and the
// picture that save wrote.
struct DecalState {
  engine::Vector3 SavedPos{};
  engine::Vector3 SavedRot{};
  float SavedScale = 0;
  float SavedAngle = 0;
  std::string modificationDecalID;
  std::vector<std::uint8_t> DecalTexture;

  template <class V>
  void Fields(V& v) {
    v("SavedPos", SavedPos);
    v("SavedRot", SavedRot);
    v("SavedScale", SavedScale);
    v("SavedAngle", SavedAngle);
    v("modificationDecalID", modificationDecalID);
    v("DecalTexture", DecalTexture);
  }
};

// A car's decal saves, stored under "DecalStates_" + its VehicleID name.
struct DecalStates {
  std::vector<DecalState> decalState;

  template <class V>
  void Fields(V& v) {
    v("decalState", decalState);
  }
};
