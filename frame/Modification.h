/*
 * The customization record of one car, with a visitor method that walks through its fields by
 * name. Parts appear in two ways: what has been bought, as lists of names, and what is fitted now,
 * as a single name with its material index or colour beside it. The names come from the part
 * enumerations, so renaming an enumerator there would cut saved records off from their part.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/ModificationWheelID.h"
#include "platform/engine/Math.h"

// Saved customization of one car. Bought lists hold whole part ids by enumeration name, one
// entry per purchase; the current-part names are ids too, empty meaning none.
struct Modification {
  engine::Color defaultColorMainColor;
  engine::Color defaultColorOuterColor;
  float defaultColorReflectionValue = 0;
  bool ColorPaintActive = false;
  engine::Color currentColorMainColor;
  engine::Color currentColorOuterColor;
  // 0 marks a record written before paint existed; the catalogue merge resets such a car.
  float currentColorReflectionValue = 0;
  bool ColorSkinActive = false;
  // Compare entries as whole texts: a search for a part of the text would find Spoiler_1 inside
  // Spoiler_10 in the spoiler list below.
  std::vector<std::string> BuyedColorList;
  std::string CurrentColorName;
  bool ColorDecalActive = false;
  // The decal image lives in its own file; every writer leaves this empty.
  std::vector<std::uint8_t> ColorDecalTextureBytes;
  std::string OldSkinName;
  // Held as an id and not as a name, so it has no empty state for "none"; the braces start it at
  // the zero value.
  ModificationWheelID defaultModificationWheelID{};
  float StaticWheelScale = 0;
  std::vector<std::string> BuyedWheelList;
  std::string CurrentWheelName;
  int wheelColorMaterialIndex = 0;
  std::vector<std::string> BuyedSpoilerList;
  std::string CurrentSpoilerName;
  int CurrentSpoilerMatIndex = 0;
  std::vector<std::string> BuyedRoofList;
  std::string CurrentRoofName;
  int CurrentRoofMatIndex = 0;
  bool CurrentRoofDoubleSidedActive = false;
  std::vector<std::string> BuyedNeonList;
  std::string CurrentNeonName;
  engine::Color CurrentNeonColor;
  float CamberFrontValue = 0;
  float CamberRearValue = 0;
  float FrontHeightValue = 0;
  float RearHeightValue = 0;

  // Hands the visitor each field's name and a reference to the field, so one list can serve both
  // reading and writing. A new field must be added here as well, or visitors will pass it by. The
  // texts repeat the member names exactly; changing one changes the name under which a visitor
  // knows the field.
  template <class V>
  void Fields(V& v) {
    v("defaultColorMainColor", defaultColorMainColor);
    v("defaultColorOuterColor", defaultColorOuterColor);
    v("defaultColorReflectionValue", defaultColorReflectionValue);
    v("ColorPaintActive", ColorPaintActive);
    v("currentColorMainColor", currentColorMainColor);
    v("currentColorOuterColor", currentColorOuterColor);
    v("currentColorReflectionValue", currentColorReflectionValue);
    v("ColorSkinActive", ColorSkinActive);
    v("BuyedColorList", BuyedColorList);
    v("CurrentColorName", CurrentColorName);
    v("ColorDecalActive", ColorDecalActive);
    // Visited like the rest although it is left empty, so the name stays part of the record.
    v("ColorDecalTextureBytes", ColorDecalTextureBytes);
    v("OldSkinName", OldSkinName);
    v("defaultModificationWheelID", defaultModificationWheelID);
    v("StaticWheelScale", StaticWheelScale);
    v("BuyedWheelList", BuyedWheelList);
    v("CurrentWheelName", CurrentWheelName);
    v("wheelColorMaterialIndex", wheelColorMaterialIndex);
    v("BuyedSpoilerList", BuyedSpoilerList);
    v("CurrentSpoilerName", CurrentSpoilerName);
    v("CurrentSpoilerMatIndex", CurrentSpoilerMatIndex);
    v("BuyedRoofList", BuyedRoofList);
    v("CurrentRoofName", CurrentRoofName);
    v("CurrentRoofMatIndex", CurrentRoofMatIndex);
    v("CurrentRoofDoubleSidedActive", CurrentRoofDoubleSidedActive);
    v("BuyedNeonList", BuyedNeonList);
    v("CurrentNeonName", CurrentNeonName);
    v("CurrentNeonColor", CurrentNeonColor);
    v("CamberFrontValue", CamberFrontValue);
    v("CamberRearValue", CamberRearValue);
    v("FrontHeightValue", FrontHeightValue);
    v("RearHeightValue", RearHeightValue);
  }
};
