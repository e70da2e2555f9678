/*
 * Describes the colours, decals, wheels, spoilers, roofs and neons on offer as plain nested
 * structs, rooted in DefaultModifications. Each struct's Fields hands a visitor the name of each
 * member and a reference to it, so a visitor that calls Fields on nested structs can walk the
 * whole tree. The references are mutable, so one function can serve both reading and filling. A
 * new member needs its own line in Fields, or visitors miss it. One part is live state rather than
 * catalogue: the current shader properties in ColorSystem.
 */
#pragma once
#include <string>
#include <vector>

#include "frame/ModificationColorID.h"
#include "frame/ModificationDecalCategory.h"
#include "frame/ModificationDecalID.h"
#include "frame/ModificationNeonID.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSkinCategory.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "frame/WheelColorMaterialNames.h"
#include "frame/WheelColorMaterialSets.h"
#include "platform/engine/Math.h"

// The parts catalogue: what the customization screens offer and what the applier needs to
// turn a record into a visible car. Editor data, never stored. Pictures are sprite names.

// One palette colour or skin: free, unlocked by a video, or bought with gold (the skins).
struct Colors {
  ModificationSkinCategory modificationSkinCategory{};
  ModificationColorID modificationColorID{};
  bool FreeColorActive = false;
  engine::Color FreeColorUIShow;
  bool AdColorActive = false;
  std::string SpriteColorUIShow;
  bool GoldColorActive = false;
  int PriceGold = 0;

  // Not const, so it cannot be called on a const entry. Members are visited in declaration order,
  // which matters to a visitor that works by position; one that matches by name depends on the
  // literals instead.
  template <class V>
  void Fields(V& v) {
    v("modificationSkinCategory", modificationSkinCategory);
    v("modificationColorID", modificationColorID);
    v("FreeColorActive", FreeColorActive);
    v("FreeColorUIShow", FreeColorUIShow);
    v("AdColorActive", AdColorActive);
    v("SpriteColorUIShow", SpriteColorUIShow);
    v("GoldColorActive", GoldColorActive);
    v("PriceGold", PriceGold);
  }
};

// One decal on offer. The free, ad, gold and money flags are independent bools and nothing in the
// struct stops two being set, so the code that reads them decides which counts first.
struct Decals {
  ModificationDecalCategory modificationDecalCategory{};
  ModificationDecalID modificationDecalID{};
  std::string ResourcesSpriteName;
  bool FreeColorActive = false;
  bool AdColorActive = false;
  bool GoldColorActive = false;
  int PriceGold = 0;
  bool MoneyWheelActive = false;  // bought with money; the name is historical
  int PriceMoney = 0;

  template <class V>
  void Fields(V& v) {
    v("modificationDecalCategory", modificationDecalCategory);
    v("modificationDecalID", modificationDecalID);
    v("ResourcesSpriteName", ResourcesSpriteName);
    v("FreeColorActive", FreeColorActive);
    v("AdColorActive", AdColorActive);
    v("GoldColorActive", GoldColorActive);
    v("PriceGold", PriceGold);
    v("MoneyWheelActive", MoneyWheelActive);
    v("PriceMoney", PriceMoney);
  }
};

// The body shader's property names, then the working values: the one shared state of the
// paint being shown. Paint screens write them while editing, the applier writes them from a
// record, the paint save copies them into the record.
struct ColorShaderProperties {
  std::string ColorShaderPropertiesName;
  std::string ShaderMainTexture;
  std::string ShaderMainColorString;
  std::string ShaderOuterColorString;
  std::string ShaderReflectionValueString;
  engine::Color ShaderMainColor;
  engine::Color ShaderOuterColor;
  float ShaderReflectionValue = 0;

  // Visits the working colours along with the property names, so a visitor that fills the struct
  // also sets the paint being shown.
  template <class V>
  void Fields(V& v) {
    v("ColorShaderPropertiesName", ColorShaderPropertiesName);
    v("ShaderMainTexture", ShaderMainTexture);
    v("ShaderMainColorString", ShaderMainColorString);
    v("ShaderOuterColorString", ShaderOuterColorString);
    v("ShaderReflectionValueString", ShaderReflectionValueString);
    v("ShaderMainColor", ShaderMainColor);
    v("ShaderOuterColor", ShaderOuterColor);
    v("ShaderReflectionValue", ShaderReflectionValue);
  }
};

// Paints and decals together, with the live paint held by value. A copy of this struct, or of the
// DefaultModifications around it, gets its own paint, and edits to the copy do not reach the
// shared one, so pass it by reference.
struct ColorSystem {
  std::vector<Colors> colors;
  std::vector<Decals> decals;
  // Body materials in the colour folder: solid paint, skin with decal, skin.
  std::string CustomColorSolidPaintMatResourcesName;
  std::string CustomSkinAndDecalPaintMatResourcesName;
  std::string CustomSkinPaintMatResourcesName;
  ColorShaderProperties currentColorShaderProperties;

  template <class V>
  void Fields(V& v) {
    v("colors", colors);
    v("decals", decals);
    v("CustomColorSolidPaintMatResourcesName", CustomColorSolidPaintMatResourcesName);
    v("CustomSkinAndDecalPaintMatResourcesName", CustomSkinAndDecalPaintMatResourcesName);
    v("CustomSkinPaintMatResourcesName", CustomSkinPaintMatResourcesName);
    v("currentColorShaderProperties", currentColorShaderProperties);
  }
};

// One wheel on offer. It holds no colours itself, only the key of a colour set, so several wheels
// can name the same set and one edit to that set reaches them all.
struct Wheels {
  ModificationWheelID modificationWheelID{};
  bool FreeWheelActive = false;
  bool AdWheelActive = false;
  std::string ResourcesSpriteName;
  bool GoldWheelActive = false;
  int PriceGold = 0;
  bool MoneyWheelActive = false;
  int PriceMoney = 0;
  WheelColorMaterialSets wheelColorMaterialSets{};  // the colour set of this wheel

  template <class V>
  void Fields(V& v) {
    v("modificationWheelID", modificationWheelID);
    v("FreeWheelActive", FreeWheelActive);
    v("AdWheelActive", AdWheelActive);
    v("ResourcesSpriteName", ResourcesSpriteName);
    v("GoldWheelActive", GoldWheelActive);
    v("PriceGold", PriceGold);
    v("MoneyWheelActive", MoneyWheelActive);
    v("PriceMoney", PriceMoney);
    v("wheelColorMaterialSets", wheelColorMaterialSets);
  }
};

// A wheel material in the wheel folder.
struct WheelsColors {
  WheelColorMaterialNames wheelColorMaterialNames{};

  template <class V>
  void Fields(V& v) {
    v("wheelColorMaterialNames", wheelColorMaterialNames);
  }
};

// One colour set: a record's wheelColorMaterialIndex is a position in wheelsColors.
struct WheelsSetMaterials {
  std::string WheelsSetMaterialsName;
  WheelColorMaterialSets wheelColorMaterialSets{};
  // Order is part of the meaning. Position 2 in {A, B, C} is C; after X is put in front it is B.
  // Inserting or removing an entry can therefore change the colour a stored index stands for,
  // while appending leaves it as it was.
  std::vector<WheelsColors> wheelsColors;

  template <class V>
  void Fields(V& v) {
    v("WheelsSetMaterialsName", WheelsSetMaterialsName);
    v("wheelColorMaterialSets", wheelColorMaterialSets);
    v("wheelsColors", wheelsColors);
  }
};

// A wrapper around one list. It adds a level to the visited names, wheelColorSets and then
// wheelsSetMaterials, so folding it into WheelSystem would change the shape a visitor sees.
struct WheelColorSets {
  std::vector<WheelsSetMaterials> wheelsSetMaterials;

  template <class V>
  void Fields(V& v) {
    v("wheelsSetMaterials", wheelsSetMaterials);
  }
};

// Wheels and colour sets are separate lists joined by the wheelColorMaterialSets value, so a wheel
// whose value has no matching set has no colours to index.
struct WheelSystem {
  std::vector<Wheels> wheels;
  WheelColorSets wheelColorSets;
  std::string DefaultSprite;

  template <class V>
  void Fields(V& v) {
    v("wheels", wheels);
    v("wheelColorSets", wheelColorSets);
    v("DefaultSprite", DefaultSprite);
  }
};

struct Spoilers {
  ModificationSpoilerID modificationSpoilerID{};
  bool FreeSpoilerActive = false;
  bool AdSpoilerActive = false;
  std::string SpriteSpoilerUIShow;
  std::string ResourcesSpriteName;
  bool GoldSpoilerActive = false;
  int PriceGold = 0;
  bool MoneySpoilerActive = false;
  int PriceMoney = 0;
  // An entry that leaves this out names slot 0, not no slot at all.
  int PaintMatIndex = 0;  // material slot that takes the car paint

  template <class V>
  void Fields(V& v) {
    v("modificationSpoilerID", modificationSpoilerID);
    v("FreeSpoilerActive", FreeSpoilerActive);
    v("AdSpoilerActive", AdSpoilerActive);
    v("SpriteSpoilerUIShow", SpriteSpoilerUIShow);
    v("ResourcesSpriteName", ResourcesSpriteName);
    v("GoldSpoilerActive", GoldSpoilerActive);
    v("PriceGold", PriceGold);
    v("MoneySpoilerActive", MoneySpoilerActive);
    v("PriceMoney", PriceMoney);
    v("PaintMatIndex", PaintMatIndex);
  }
};

struct SpoilerSystem {
  std::vector<Spoilers> spoilers;
  // Belongs to the list as a whole, so it does not depend on any spoiler being listed.
  std::string DefaultSprite;

  template <class V>
  void Fields(V& v) {
    v("spoilers", spoilers);
    v("DefaultSprite", DefaultSprite);
  }
};

// One roof on offer. A record keeps its own material index and double-sided flag next to the roof
// name, and CollectionMerge moves the three together, so a merge never mixes two roofs.
struct Roofs {
  ModificationRoofID modificationRoofID{};
  bool FreeRoofActive = false;
  bool AdRoofActive = false;
  std::string ResourcesSpriteName;
  bool GoldRoofActive = false;
  int PriceGold = 0;
  bool MoneyRoofActive = false;
  int PriceMoney = 0;
  bool DoubleSidedActive = false;
  int PaintMatIndex = 0;

  template <class V>
  void Fields(V& v) {
    v("modificationRoofID", modificationRoofID);
    v("FreeRoofActive", FreeRoofActive);
    v("AdRoofActive", AdRoofActive);
    v("ResourcesSpriteName", ResourcesSpriteName);
    v("GoldRoofActive", GoldRoofActive);
    v("PriceGold", PriceGold);
    v("MoneyRoofActive", MoneyRoofActive);
    v("PriceMoney", PriceMoney);
    v("DoubleSidedActive", DoubleSidedActive);
    v("PaintMatIndex", PaintMatIndex);
  }
};

struct RoofSystems {
  std::vector<Roofs> roofs;
  std::string DefaultSprite;

  template <class V>
  void Fields(V& v) {
    v("roofs", roofs);
    v("DefaultSprite", DefaultSprite);
  }
};

// One neon on offer, with its colour in the entry itself, where a wheel points to a separate set.
struct Neons {
  ModificationNeonID modificationNeonID{};
  engine::Color NeonColor;
  bool FreeNeonActive = false;
  bool AdNeonActive = false;
  std::string ResourcesSpriteName;
  bool GoldNeonActive = false;
  int PriceGold = 0;
  bool MoneyNeonActive = false;
  int PriceMoney = 0;

  template <class V>
  void Fields(V& v) {
    v("modificationNeonID", modificationNeonID);
    v("NeonColor", NeonColor);
    v("FreeNeonActive", FreeNeonActive);
    v("AdNeonActive", AdNeonActive);
    v("ResourcesSpriteName", ResourcesSpriteName);
    v("GoldNeonActive", GoldNeonActive);
    v("PriceGold", PriceGold);
    v("MoneyNeonActive", MoneyNeonActive);
    v("PriceMoney", PriceMoney);
  }
};

struct NeonSystems {
  std::vector<Neons> neons;
  std::string DefaultSprite;

  template <class V>
  void Fields(V& v) {
    v("neons", neons);
    v("DefaultSprite", DefaultSprite);
  }
};

// The root of the tree. Default-built it holds empty lists, so code that indexes one has to check
// its size first. The kinds share no base type and their flags have different names, so a loop
// over one kind cannot serve another unchanged.
struct DefaultModifications {
  ColorSystem colorSystem;
  WheelSystem wheelSystem;
  SpoilerSystem spoilerSystem;
  RoofSystems roofSystems;
  NeonSystems neonSystems;

  template <class V>
  void Fields(V& v) {
    v("colorSystem", colorSystem);
    v("wheelSystem", wheelSystem);
    v("spoilerSystem", spoilerSystem);
    v("roofSystems", roofSystems);
    v("neonSystems", neonSystems);
  }
};
