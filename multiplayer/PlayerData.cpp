/*
 * Turns another player's text into a PlayerData record that the rest of the game can use.
 * ReadPlayerData refuses text that is too long, is not a JSON object, does not fit the record or
 * holds a non-finite number. Whatever passes goes to MakeSafe, which repairs bad values in place
 * instead of refusing the record. The parts depend on that order, because the clamps in MakeSafe
 * expect finite numbers.
 */
#include "multiplayer/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "frame/ModificationColorID.h"
#include "frame/ModificationNeonID.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "platform/engine/EnumName.h"
#include "platform/json/Json.h"

namespace {

// Visits every number of a record and notes whether one is not finite.
struct FiniteCheck {
  bool finite = true;

  // Called by each Fields method with a member's name and value. The name is ignored and the value
  // goes to Check, which may call Fields again for a nested record.
  template <class T>
  void operator()(std::string_view, T& value) {
    Check(value);
  }
  template <class T>
  void Check(T& value) {
    // The order of cases matters: a colour is taken apart by channel before the general record
    // case is tried. Strings are kept out of the container case, and types that match no case,
    // such as integers and booleans, are skipped because they are always finite.
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) finite = false;
    } else if constexpr (std::is_same_v<T, engine::Color>) {
      Check(value.r);
      Check(value.g);
      Check(value.b);
      Check(value.a);
    } else if constexpr (requires { value.Fields(*this); }) {
      value.Fields(*this);
    } else if constexpr (requires { value.begin(); value.end(); } && !std::is_same_v<T, std::string>) {
      for (auto& item : value) Check(item);
    }
  }
};

template <class E>
bool Known(const std::string& name) {
  return engine::EnumFromName<E>(name).has_value();
}

template <class E>
void KnownOrEmpty(std::string& name) {
  // An unknown name costs the record only that one part; the read itself still succeeds.
  if (!Known<E>(name)) name.clear();
}

template <class E>
void KeepKnown(std::vector<std::string>& list) {
  std::erase_if(list, [](const std::string& id) { return !Known<E>(id); });
}

void MakeSafe(PlayerData& data, const PlayerDataLimits& limits) {
  data.TextureByte.clear();
  VehicleData& car = data.myVehicleData;
  Modification& m = car.modification;
  m.ColorDecalTextureBytes.clear();

  // Resource names come from this game's own record of the car, never from the peer.
  const VehicleData* factory = nullptr;
  // Without a catalogue, or with a vehicle id it does not hold, factory stays null and the three
  // resource names below end up empty. If an id appears twice, the later entry wins.
  if (limits.catalogue) {
    for (const VehicleData& c : limits.catalogue->VehicleData) {
      if (c.vehicleID == car.vehicleID) factory = &c;
    }
  }
  car.VehicleResourcesName = factory ? factory->VehicleResourcesName : std::string();
  car.VehiclePhotonResourcesName = factory ? factory->VehiclePhotonResourcesName : std::string();
  car.VehicleSpriteName = factory ? factory->VehicleSpriteName : std::string();
  // An unknown car has no factory scale to copy, so the peer's value is kept within 0.5 to 1.5; a
  // sent 4 becomes 1.5.
  m.StaticWheelScale = factory ? factory->modification.StaticWheelScale : std::clamp(m.StaticWheelScale, 0.5f, 1.5f);

  KnownOrEmpty<ModificationSpoilerID>(m.CurrentSpoilerName);
  KnownOrEmpty<ModificationRoofID>(m.CurrentRoofName);
  KnownOrEmpty<ModificationWheelID>(m.CurrentWheelName);
  KnownOrEmpty<ModificationNeonID>(m.CurrentNeonName);
  KnownOrEmpty<ModificationColorID>(m.CurrentColorName);
  KnownOrEmpty<ModificationColorID>(m.OldSkinName);
  KeepKnown<ModificationSpoilerID>(m.BuyedSpoilerList);
  KeepKnown<ModificationRoofID>(m.BuyedRoofList);
  KeepKnown<ModificationWheelID>(m.BuyedWheelList);
  KeepKnown<ModificationNeonID>(m.BuyedNeonList);
  KeepKnown<ModificationColorID>(m.BuyedColorList);

  // With the default limit of 10, a camber of 25 becomes 10 and -25 becomes -10. The limit must
  // not be negative, or the lower bound would exceed the upper one.
  m.CamberFrontValue = std::clamp(m.CamberFrontValue, -limits.maxCamber, limits.maxCamber);
  m.CamberRearValue = std::clamp(m.CamberRearValue, -limits.maxCamber, limits.maxCamber);
  m.FrontHeightValue = std::clamp(m.FrontHeightValue, PlayerDataLimits::kHeightMin, PlayerDataLimits::kHeightMax);
  m.RearHeightValue = std::clamp(m.RearHeightValue, PlayerDataLimits::kHeightMin, PlayerDataLimits::kHeightMax);

  // Paint slots as the parts catalogue gives them; a wheel colour within its set.
  int spoilerSlot = 0, roofSlot = 0, wheelColours = 0;
  // The current names were checked above, so an emptied name matches no part and its slot stays 0.
  // The peer's own slot numbers are overwritten in every case.
  if (limits.parts) {
    for (const auto& s : limits.parts->spoilerSystem.spoilers) {
      if (engine::EnumName(s.modificationSpoilerID) == m.CurrentSpoilerName) spoilerSlot = s.PaintMatIndex;
    }
    for (const auto& r : limits.parts->roofSystems.roofs) {
      if (engine::EnumName(r.modificationRoofID) == m.CurrentRoofName) roofSlot = r.PaintMatIndex;
    }
    const auto& wheels = limits.parts->wheelSystem;
    for (const auto& w : wheels.wheels) {
      if (engine::EnumName(w.modificationWheelID) != m.CurrentWheelName) continue;
      for (const auto& set : wheels.wheelColorSets.wheelsSetMaterials) {
        if (set.wheelColorMaterialSets == w.wheelColorMaterialSets) wheelColours = static_cast<int>(set.wheelsColors.size());
      }
    }
  }
  m.CurrentSpoilerMatIndex = spoilerSlot;
  m.CurrentRoofMatIndex = roofSlot;
  // In a set of 4 colours the indexes 0 to 3 stand and 4 falls back to 0. With no known set the
  // count is 0, so any index becomes 0.
  if (m.wheelColorMaterialIndex < 0 || m.wheelColorMaterialIndex >= wheelColours) m.wheelColorMaterialIndex = 0;
}

}  // namespace

std::optional<PlayerData> ReadPlayerData(std::string_view text, const PlayerDataLimits& limits, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<PlayerData> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Checked before parsing, so oversized text costs no parse work; exactly 32768 bytes still
  // passes.
  if (text.size() > PlayerDataLimits::kTextBytes) return fail("longer than 32 KiB");
  std::optional<json::Value> value = json::Parse(text, PlayerDataLimits::kTextBytes);
  if (!value || !value->is_object()) return fail("not a player record");
  PlayerData data;
  if (auto r = json::FromJson(*value, data); !r) return fail(r.error);
  FiniteCheck check;
  check.Check(data);
  // This has to come before MakeSafe: a NaN compares false with both bounds, so std::clamp would
  // hand it back unchanged.
  if (!check.finite) return fail("a number is not finite");
  MakeSafe(data, limits);
  return data;
}
