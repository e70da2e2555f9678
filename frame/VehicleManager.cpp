/*
 * Puts a car record's look on the car in the scene: body material, spoiler, roof, wheels, neon and
 * tuning. ModificationMain applies a whole record; the other entry points apply one aspect, either
 * from a record or, for a preview, from values passed in, and both kinds end in the same Show
 * helpers. The body goes first, because it leaves in currentMat the material that spoilers and
 * roofs are painted with. Working paint values travel through the catalogue's shared shader
 * properties, so the order of the body steps matters. A resource that does not load is logged and
 * its step given up, while the rest of the car is still dressed.
 */
#include "frame/VehicleManager.h"

#include <cmath>
#include <optional>

#include "frame/VehicleCatalogue.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/files/Files.h"
#include "platform/files/Folders.h"
#include "platform/files/Jpeg.h"
#include "platform/json/Json.h"
#include "platform/paint/SpriteRenderer.h"
#include "platform/paint/Texture.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr const char* kDecalFolder = "DecalSavedOutput";
constexpr float kLowestSuspensionDistance = 0.05f;
constexpr float kCatalogueSkinReflection = 0.97f;
constexpr engine::Color kGarageWheelTint{0.58f, 0.58f, 0.58f, 1.0f};

void Warn(std::string_view operation, const std::string& detail) {
  engine::Log::Warning(std::string(operation) + " -> VehicleManager -> " + detail);
}

// The fallback serves when no AppValueNames is held; a held field that is empty is returned as it
// is.
std::string Folder(std::string AppValueNames::*field, const char* fallback) {
  return AppValueNames::Held() ? (*AppValueNames::Held()).*field : std::string(fallback);
}
std::string ColorFolder() { return Folder(&AppValueNames::VehicleModificationColorResourcesFolderName, "Coating"); }
std::string SpoilerFolder() {
  return Folder(&AppValueNames::VehicleModificationSpoilerResourcesFolderName, "ModificationSpoilers");
}
std::string RoofFolder() {
  return Folder(&AppValueNames::VehicleModificationRoofResourcesFolderName, "ModificationRoofs");
}
std::string WheelFolder() {
  return Folder(&AppValueNames::VehicleModificationWheelResourcesFolderName, "ModificationWheels");
}

// Catalogue colours are matched by containment. An empty name names no colour: every name
// would contain it.
bool ColorNameContains(ModificationColorID id, std::string_view name) {
  // The catalogue name has to contain the given name, not the other way round: a given "Red" would
  // match an entry called "DarkRed", but "DarkRed" would not match "Red".
  return !name.empty() && engine::EnumName(id).find(name) != std::string_view::npos;
}

// A wheel is never fitted at no size or a size that is not a number: stored records older
// than the scale read it as 0.
float UsableWheelScale(float scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

}  // namespace

// Looked up afresh on each call and null when the car has no controller; the wheel and tuning
// methods then do nothing.
vehicle::VehicleController* VehicleManager::Controller() const {
  return gameObject().GetComponent<vehicle::VehicleController>();
}

// The reference is writable though the method is const: GetCurrentMaterial writes its working
// paint values through it. Cars served by the same manager therefore share those values, and they
// are good only until the next car is painted.
DefaultModifications& VehicleManager::Catalogue() const {
  if (VehicleDatasetManager::Instance) return VehicleDatasetManager::Instance->defaultModifications;
  // A car shown without the collection manager (a bare scene) still finds its parts; the
  // working paint values are then shared by such cars only.
  static DefaultModifications builtIn = content::BuiltInVehicleCatalogue().defaultModifications;
  return builtIn;
}

// Without a held scene list the menu is taken to be build index 0.
bool VehicleManager::InMenuScene() const {
  const int menu = AppValueSceneLoad::Held() ? AppValueSceneLoad::Held()->SceneMenuIndex : 0;
  return world().scenes().activeSceneBuildIndex() == menu;
}

std::string VehicleManager::FolderPath(std::string folder, std::string_view name) const {
  folder += '/';
  folder += name;
  return folder;
}

// ---- Whole record ----------------------------------------------------------------------

void VehicleManager::ModificationMain(VehicleData vehicleData) {
  // The steps below work on the member, not on a copy, so the paint flags that ApplyBody resolves
  // and the wheel name that ApplyWheels fills in remain in MyVehicleData.
  MyVehicleData = std::move(vehicleData);
  ApplyBody(MyVehicleData);
  ModificationSpoiler(MyVehicleData);
  ModificationRoof(MyVehicleData);
  ApplyWheels(MyVehicleData);
  ModificationNeon(MyVehicleData);
  ModificationTuningSettings(MyVehicleData);
}

// ---- Body ------------------------------------------------------------------------------

void VehicleManager::ModificationColorAdvanced(const VehicleData& vehicleData) {
  // Works on a copy: flags resolved here reach neither the caller's record nor MyVehicleData,
  // though they may still be stored through the manager.
  VehicleData record = vehicleData;
  ApplyBody(record);
}

// Resolves the look if the record has no paint flag, builds the material, shows it and finally
// offers a resolved look for storing. The record passed in is changed when its look is resolved.
void VehicleManager::ApplyBody(VehicleData& record) {
  Modification& m = record.modification;
  // Taken before any flag is set. StoreResolvedLook compares it with the stored records, which do
  // not have the resolved flags yet.
  const Modification asGiven = m;
  bool resolved = false;
  std::string skinToStore;
  if (!m.ColorPaintActive && !m.ColorSkinActive && !m.ColorDecalActive) {
    // A record older than the paint flags: its colour name says what it shows.
    const ColorSystem& colors = Catalogue().colorSystem;
    // The search does not stop at a match: should a name be contained in several entries, each is
    // applied in turn and the colours of the later one stand.
    for (const Colors& entry : colors.colors) {
      if (!ColorNameContains(entry.modificationColorID, m.CurrentColorName)) continue;
      resolved = true;
      // A free colour shows the record's own default colours, so they are copied over the current
      // ones.
      if (entry.FreeColorActive) {
        m.ColorPaintActive = true;
        m.currentColorMainColor = m.defaultColorMainColor;
        m.currentColorOuterColor = m.defaultColorOuterColor;
        m.currentColorReflectionValue = m.defaultColorReflectionValue;
      } else if (entry.AdColorActive) {
        // The flag is set before the material is looked up, so the car is still shown as painted
        // when that material is missing. Otherwise the main colour, outer colour and reflection
        // are read out of the material named after the colour.
        m.ColorPaintActive = true;
        const auto mat =
            world().resources().Load<paint::Material>(FolderPath(ColorFolder(), m.CurrentColorName));
        if (mat) {
          const ColorShaderProperties& props = colors.currentColorShaderProperties;
          m.currentColorMainColor = mat->GetColor(props.ShaderMainColorString);
          m.currentColorOuterColor = mat->GetColor(props.ShaderOuterColorString);
          m.currentColorReflectionValue = mat->GetFloat(props.ShaderReflectionValueString);
        } else {
          Warn("ModificationColorAdvanced", "no colour material \"" + m.CurrentColorName + "\", current colours kept");
        }
      } else if (entry.GoldColorActive) {
        // This kind is shown as a skin, and its colour name doubles as the skin name to store. For
        // the other kinds skinToStore stays empty.
        m.ColorSkinActive = true;
        skinToStore = m.CurrentColorName;
      }
    }
  }
  bool paint = m.ColorPaintActive;
  const bool skin = m.ColorSkinActive;
  const bool decal = m.ColorDecalActive;
  // Still no flag (a colour name the catalogue lacks): the car shows its own current colours
  // rather than no body at all; nothing is stored for it.
  if (!paint && !skin && !decal) paint = true;

  // Must run before the next call: it fills the catalogue's working paint values, which that call
  // receives by reference and writes into the body material. In the other order the car would take
  // the colours of whichever car was painted before it.
  currentMat = GetCurrentMaterial(record, paint, skin, decal);
  FakeModificationColorAdvanced(record, Catalogue().colorSystem.currentColorShaderProperties, paint, skin, decal,
                                m.CurrentColorName);
  // By now currentMat is a copy, so the car ends up wearing its own material in place of the
  // loaded one that the previous call put on it.
  if (currentMat) SetColorONVehicle(currentMat);
  // Left to the end because a store may replace the manager's records. The record here is the
  // car's own, not an element of that list, so it stays valid.
  if (resolved) StoreResolvedLook(record, asGiven, skinToStore);
}

// Stores a look that ApplyBody worked out, provided the manager holds a record with the same car
// id and the same modification as it was before resolving.
void VehicleManager::StoreResolvedLook(const VehicleData& resolved, const Modification& asGiven,
                                       const std::string& skin) {
  if (!VehicleDatasetManager::Instance) return;
  VehicleDatasetManager& store = *VehicleDatasetManager::Instance;
  // Only the player's own record of this car is stored: another player's car in a match
  // carries that player's record, which must not overwrite the local one.
  const std::string given = json::Write(asGiven);
  // Both sides are compared as JSON text, so a difference in one written field is enough to make
  // the record someone else's. The id alone would not do, since two players can drive the same
  // car.
  bool own = false;
  for (const VehicleData& car : store.currentVehicleDataset.VehicleData) {
    if (car.vehicleID == resolved.vehicleID && json::Write(car.modification) == given) own = true;
  }
  if (!own) {
    engine::Log::Info("ModificationColorAdvanced -> VehicleManager -> resolved look shown, not stored: not the "
                      "player's record of " +
                      std::string(engine::EnumName(resolved.vehicleID)));
    return;
  }
  const Modification& m = resolved.modification;
  store.SaveModificationColorAdvanced(engine::EnumName(resolved.vehicleID), m.ColorPaintActive, m.ColorSkinActive,
                                      m.ColorDecalActive, skin, {}, m.OldSkinName);
}

// Does two things: it fills the catalogue's working paint values for this record, and it leaves in
// currentMat, which is also the result, a copy of the body material. Solid paint goes before skin
// and skin before decal, so with UIColor and UIDecal both set the solid paint material is taken.
std::shared_ptr<paint::Material> VehicleManager::GetCurrentMaterial(const VehicleData& vehicleData, bool UIColor,
                                                                    bool UISkins, bool UIDecal) {
  ColorSystem& colors = Catalogue().colorSystem;
  ColorShaderProperties& working = colors.currentColorShaderProperties;
  const Modification& m = vehicleData.modification;

  // True when a skin is asked for and its name is in the catalogue; the record's own colours are
  // then set aside below.
  bool catalogueSkin = false;
  if (UISkins) {
    for (const Colors& entry : colors.colors) {
      if (ColorNameContains(entry.modificationColorID, m.CurrentColorName)) catalogueSkin = true;
    }
  }

  std::shared_ptr<paint::Material> source;
  std::string sourceName;
  if (UIColor) {
    sourceName = colors.CustomColorSolidPaintMatResourcesName;
  } else if (UISkins) {
    sourceName = colors.CustomSkinPaintMatResourcesName;
  } else if (UIDecal) {
    sourceName = colors.CustomSkinAndDecalPaintMatResourcesName;
  }
  if (!sourceName.empty()) source = world().resources().Load<paint::Material>(FolderPath(ColorFolder(), sourceName));
  if (UIDecal && !UIColor && !UISkins) {
    // Clears the loaded material itself, before it is copied, so a texture set for an earlier
    // decal does not carry over into this car's copy.
    if (source) source->SetTexture(working.ShaderMainTexture, nullptr);
    engine::Log::Info("FakeModificationColorAdvance->3");
  }

  // The working values are written even if no material was loaded, since
  // FakeModificationColorAdvanced reads them afterwards. A catalogue skin gets white for both
  // colours and a fixed reflection, which keeps the record's paint colours off it.
  if (catalogueSkin) {
    working.ShaderMainColor = engine::Color::White();
    working.ShaderOuterColor = engine::Color::White();
    working.ShaderReflectionValue = kCatalogueSkinReflection;
  } else {
    working.ShaderMainColor = m.currentColorMainColor;
    working.ShaderOuterColor = m.currentColorOuterColor;
    working.ShaderReflectionValue = m.currentColorReflectionValue;
  }

  // With no flag set nothing was asked for, so there is no warning. A null currentMat also tells
  // PaintPartSlot to leave parts in their own material.
  if (!source) {
    if (UIColor || UISkins || UIDecal) Warn("GetCurrentMaterial", "no body material \"" + sourceName + "\"");
    currentMat = nullptr;
    return nullptr;
  }
  // A copy, because the loaded material is painted over in place by FakeModificationColorAdvanced.
  currentMat = paint::Material::CopyOf(*source);
  return currentMat;
}

// Null when the record shows no decal, local files are switched off, or the car has no saved
// picture; the caller then clears the texture. Once the file exists a texture is returned even if
// its picture cannot be used, in that case without pixels.
std::shared_ptr<const paint::Texture> VehicleManager::DecalTexture(const VehicleData& record) const {
  if (!record.modification.ColorDecalActive || !UseLocalDecalFile) return nullptr;
  engine::Log::Info("PATHFILE->" + (files::PersistentDataPath() / kDecalFolder).string() + "/");
  // The result can be ignored: if the folder could not be made, the file check below finds nothing
  // and the method ends there.
  if (!files::FolderExists(kDecalFolder)) (void)files::CreateFolder(kDecalFolder);
  const std::string_view carName = engine::EnumName(record.vehicleID);
  const std::string prefix = AppValueNames::Held() ? AppValueNames::Held()->DecalSaveName : "Decal_";
  const int size = AppValueNames::Held() ? AppValueNames::Held()->DecalTextureSize : 1024;
  // With the fallback prefix, a car named X gives DecalSavedOutput/Decal_X.jpg.
  const std::string file = std::string(kDecalFolder) + "/" + prefix + std::string(carName) + ".jpg";
  // An id without a name would give the path of the bare prefix, shared by all such ids, so it
  // counts as having no picture.
  if (carName.empty() || !files::FileExists(file)) {
    engine::Log::Info("DECAL PATH TANIMSIZ");
    return nullptr;
  }
  engine::Log::Info("DECAL PATH TANIMLI");
  auto texture = std::make_shared<paint::Texture>(prefix + std::string(carName), size, size);
  // The pixels, when the file is a whole picture of the decal size; the next decal editing
  // paints on them.
  if (const auto bytes = files::ReadFile(file)) {
    // The limits bound the decoding to the decal size, and the equality check after it turns away
    // smaller pictures: with a size of 1024, a 512 by 512 file passes the limits but its pixels
    // are not taken.
    files::JpegLimits limits;
    limits.maxWidth = size;
    limits.maxHeight = size;
    auto image = files::DecodeJpeg(*bytes, limits);
    if (image && image->width == size && image->height == size) texture->pixels = std::move(image->pixels);
  }
  return texture;
}

// Paints the loaded body material in place, puts it on the car and keeps a copy in currentMat. It
// takes the paint flags in the same order as GetCurrentMaterial, so both settle on the same
// material. ShaderMainTexture is the name of a skin texture in the colour folder and plays no part
// for paint or decal. With no flag set, neither the car nor currentMat changes.
void VehicleManager::FakeModificationColorAdvanced(const VehicleData& vehicleData,
                                                   const ColorShaderProperties& colorShaderProperties, bool UIColor,
                                                   bool UISkins, bool UIDecal, std::string_view ShaderMainTexture) {
  const ColorShaderProperties& props = colorShaderProperties;
  const ColorSystem& colors = Catalogue().colorSystem;
  std::string sourceName;
  std::shared_ptr<const paint::Texture> texture;
  if (UIColor) {
    sourceName = colors.CustomColorSolidPaintMatResourcesName;
  } else if (UISkins) {
    // An empty name loads nothing and gives no warning; the skin material then has its texture
    // cleared.
    if (!ShaderMainTexture.empty()) {
      texture = world().resources().Load<paint::Texture>(FolderPath(ColorFolder(), ShaderMainTexture));
      if (!texture) Warn("FakeModificationColorAdvanced", "no skin texture \"" + std::string(ShaderMainTexture) + "\"");
    }
    sourceName = colors.CustomSkinPaintMatResourcesName;
  } else if (UIDecal) {
    texture = DecalTexture(vehicleData);
    sourceName = colors.CustomSkinAndDecalPaintMatResourcesName;
  } else {
    return;
  }
  const auto mat = world().resources().Load<paint::Material>(FolderPath(ColorFolder(), sourceName));
  if (!mat) {
    Warn("FakeModificationColorAdvanced", "no body material \"" + sourceName + "\"");
    return;
  }
  // Solid paint takes the two colours and leaves the texture slot alone. Skin and decal take white
  // instead, whatever the working colours are.
  if (UIColor) {
    mat->SetColor(props.ShaderMainColorString, props.ShaderMainColor);
    mat->SetColor(props.ShaderOuterColorString, props.ShaderOuterColor);
  } else {
    // Set even when the texture is null, so a picture from an earlier call does not stay on the
    // loaded material.
    mat->SetTexture(props.ShaderMainTexture, texture);
    mat->SetColor(props.ShaderMainColorString, engine::Color::White());
    mat->SetColor(props.ShaderOuterColorString, engine::Color::White());
  }
  mat->SetFloat(props.ShaderReflectionValueString, props.ShaderReflectionValue);
  SetColorONVehicle(mat);
  // Copied after the last property is set, so spoilers and roofs painted from currentMat match the
  // body just shown.
  currentMat = paint::Material::CopyOf(*mat);
}

// The two meshes are independent: either may be absent, and a missing slot on one is logged
// without keeping the other from being painted.
void VehicleManager::SetColorONVehicle(std::shared_ptr<paint::Material> mat) {
  if (CarPaintMeshsExt && !CarPaintMeshsExt->SetSharedMaterial(CarPaintMeshsExtIndex, mat)) {
    Warn("SetColorONVehicle", "body has no paint slot " + std::to_string(CarPaintMeshsExtIndex));
  }
  if (CarPaintMeshsInt && !CarPaintMeshsInt->SetSharedMaterial(CarPaintMeshsIntIndex, mat)) {
    Warn("SetColorONVehicle", "second mesh has no paint slot " + std::to_string(CarPaintMeshsIntIndex));
  }
}

// Takes the full resource path, with no folder put in front. currentMat is not touched, so a
// spoiler or roof mounted afterwards still gets the paint from the last body step.
void VehicleManager::FakeShowColors(std::string_view materialPathName) {
  const auto mat = world().resources().Load<paint::Material>(materialPathName);
  if (!mat) {
    Warn("FakeShowColors", "no material \"" + std::string(materialPathName) + "\"");
    return;
  }
  SetColorONVehicle(mat);
}

void VehicleManager::ModificationColor(std::string_view materialPathName) { FakeShowColors(materialPathName); }

// ---- Parts -----------------------------------------------------------------------------

void VehicleManager::ClearChildren(const engine::Ref<engine::GameObject>& parent) {
  if (!parent) return;
  // Held as a separate list, because removing a child changes the parent's children while the loop
  // runs.
  const auto children = parent->transform().Children();
  for (engine::Transform* child : children) world().RemoveAtOnce(&child->gameObject());
}

// Builds the part under the parent, at the parent's position and rotation; scale is left to the
// caller. The template must not be null, as its name is read for the warning, and callers check
// that first. Null comes back when nothing was built.
engine::GameObject* VehicleManager::Mount(std::string_view operation, engine::GameObject& parent,
                                          const engine::Prefab& prefab) {
  engine::Transform& at = parent.transform();
  engine::GameObject* part = world().Instantiate(prefab, at.position(), at.rotation(), &at);
  if (!part) Warn(operation, "template \"" + prefab->name + "\" built nothing");
  return part;
}

void VehicleManager::PaintPartSlot(std::string_view operation, engine::GameObject& part, int slot) {
  // No body material yet, or none that loaded: the part keeps the material of its template,
  // without a warning.
  if (!currentMat) return;
  auto* renderer = part.GetComponentInChildren<paint::MeshRenderer>(true);
  if (!renderer || !renderer->SetSharedMaterial(slot, currentMat)) {
    Warn(operation, "part \"" + part.name + "\" has no paint slot " + std::to_string(slot));
  }
}

void VehicleManager::ShowSpoiler(std::string_view operation, std::string_view id, int matIndex) {
  // Cleared before any check, so an empty id is the way to take the spoiler off, and an id that
  // does not load leaves the car without one.
  ClearChildren(SpoilerParent);
  if (id.empty() || !SpoilerParent) return;
  const engine::Prefab prefab = world().resources().LoadTemplate(FolderPath(SpoilerFolder(), id));
  if (!prefab) {
    Warn(operation, "no spoiler \"" + std::string(id) + "\"");
    return;
  }
  engine::GameObject* part = Mount(operation, *SpoilerParent, prefab);
  if (!part) return;
  engine::Vector3 scale{1, 1, 1};
  // Looks for this car's own scale for the spoiler by its exact name. A part without a setting
  // keeps 1, 1, 1, and of several settings the last one counts.
  for (const auto& setting : modificationSpoilerSettings.spoilerSettings) {
    if (engine::EnumName(setting.modificationSpoilerID) == id) scale = setting.modificationSpoilerStaticScale;
  }
  part->transform().localScale = scale;
  PaintPartSlot(operation, *part, matIndex);
}

void VehicleManager::ShowRoof(std::string_view operation, std::string_view id, int matIndex, bool doubleSided) {
  // Each of the three mounts is cleared, whichever form is asked for: going from a double-sided
  // part to a single one would otherwise leave the left and right pieces beside the new one.
  ClearChildren(RoofParent);
  ClearChildren(RoofLDoubleParent);
  ClearChildren(RoofRDoubleParent);
  if (id.empty()) return;
  const engine::Prefab prefab = world().resources().LoadTemplate(FolderPath(RoofFolder(), id));
  if (!prefab) {
    Warn(operation, "no roof part \"" + std::string(id) + "\"");
    return;
  }
  std::vector<engine::GameObject*> mounts;
  if (doubleSided) {
    mounts = {RoofLDoubleParent.get(), RoofRDoubleParent.get()};
  } else {
    mounts = {RoofParent.get()};
  }
  for (engine::GameObject* mount : mounts) {
    // A car may lack a mount. A double-sided part on a car with just the left mount is shown on
    // that side alone.
    if (!mount) continue;
    if (engine::GameObject* part = Mount(operation, *mount, prefab)) PaintPartSlot(operation, *part, matIndex);
  }
}

void VehicleManager::ModificationSpoiler(const VehicleData& vehicleData) {
  const Modification& m = vehicleData.modification;
  ShowSpoiler("ModificationSpoiler", m.CurrentSpoilerName, m.CurrentSpoilerMatIndex);
}

void VehicleManager::ModificationRoof(const VehicleData& vehicleData) {
  const Modification& m = vehicleData.modification;
  ShowRoof("ModificationRoof", m.CurrentRoofName, m.CurrentRoofMatIndex, m.CurrentRoofDoubleSidedActive);
}

// Shows the part without writing its id into a record, so ModificationSpoiler with the car's
// record brings back the spoiler it wears.
void VehicleManager::FakeModificationSpoiler(std::string_view UISetModificationID, int MatIndex) {
  ShowSpoiler("FakeModificationSpoiler", UISetModificationID, MatIndex);
}

// Like the spoiler preview, this leaves MyVehicleData as it is; ModificationRoof with the record
// undoes it.
void VehicleManager::FakeModificationRoof(std::string_view UISetModificationID, int MatIndex, bool doubleSided) {
  ShowRoof("FakeModificationRoof", UISetModificationID, MatIndex, doubleSided);
}

// ---- Wheels ----------------------------------------------------------------------------

std::shared_ptr<paint::Material> VehicleManager::WheelColorMaterial(std::string_view operation, std::string_view id,
                                                                    int colorIndex) {
  // Goes from the wheel id to its catalogue entry, from there to the entry's colour set, and then
  // to the material of the chosen colour. Null when one of these steps finds nothing; the fitted
  // wheel then keeps its template's material.
  const WheelSystem& wheels = Catalogue().wheelSystem;
  const Wheels* wheel = nullptr;
  for (const Wheels& entry : wheels.wheels) {
    // Wheel ids are compared whole, unlike colour names, so a partial name finds no wheel.
    if (engine::EnumName(entry.modificationWheelID) == id) {
      wheel = &entry;
      break;
    }
  }
  if (!wheel) return nullptr;
  std::shared_ptr<paint::Material> found;
  for (const WheelsSetMaterials& set : wheels.wheelColorSets.wheelsSetMaterials) {
    // The search goes on after a match: where several sets carry the same identifier, the last one
    // whose material loads is used.
    if (set.wheelColorMaterialSets != wheel->wheelColorMaterialSets) continue;
    if (set.wheelsColors.empty()) continue;
    int entry = colorIndex;
    // In a set of 3 colours, 0 to 2 are used as they are, while -1 and 3 both become 0.
    if (entry < 0 || entry >= static_cast<int>(set.wheelsColors.size())) {
      // The set's first colour, so the wheel never keeps the model's own material.
      Warn(operation, "wheel colour " + std::to_string(colorIndex) + " is not in set \"" +
                          set.WheelsSetMaterialsName + "\", its first colour is shown");
      entry = 0;
    }
    const std::string_view name = engine::EnumName(set.wheelsColors[static_cast<size_t>(entry)].wheelColorMaterialNames);
    if (auto mat = world().resources().Load<paint::Material>(FolderPath(WheelFolder(), name))) {
      found = std::move(mat);
    } else {
      Warn(operation, "no wheel material \"" + std::string(name) + "\"");
    }
  }
  return found;
}

// Controller, id and template are checked before a wheel is touched, so an empty or unknown id
// leaves the wheels now on the car, whereas a spoiler or roof is taken off first.
void VehicleManager::ShowWheels(std::string_view operation, std::string_view id, float wheelScale, int colorIndex) {
  vehicle::VehicleController* controller = Controller();
  if (!controller || id.empty()) return;
  const engine::Prefab prefab = world().resources().LoadTemplate(FolderPath(WheelFolder(), id));
  if (!prefab) {
    Warn(operation, "no wheel \"" + std::string(id) + "\"");
    return;
  }
  std::shared_ptr<paint::Material> color = WheelColorMaterial(operation, id, colorIndex);
  // The tint is written into the loaded material, not a copy, and the wheels of this car share it.
  // White is written outside the menu for the same reason: it replaces a garage tint left there
  // earlier.
  if (color) color->SetColor("_Color", InMenuScene() ? kGarageWheelTint : engine::Color::White());
  const float scale = UsableWheelScale(wheelScale);

  int position = 0;
  for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
    // Counted before wheels without a model are skipped, so the positions 1 and 3 tested below
    // still mean the same wheels: if wheel 0 has no model, wheel 1 is turned all the same.
    const int at = position++;
    engine::GameObject* model = wheel->wheelModel.get();
    if (!model) continue;
    // Wheels fitted before are hidden with the modelled one, not removed.
    if (auto* renderer = model->GetComponent<paint::MeshRenderer>()) renderer->SetEnabled(false);
    const auto children = model->transform().Children();
    // Has to happen before the mount: the new wheel becomes a child of the same model and would be
    // hidden with the old ones.
    for (engine::Transform* child : children) child->gameObject().SetActive(false);

    engine::GameObject* fitted = Mount(operation, *model, prefab);
    if (!fitted) continue;
    fitted->transform().localScale = {scale, scale, scale};
    // The fitted wheel is a child of this model, so a scale left on the model would multiply with
    // the one just set.
    model->transform().localScale = {1, 1, 1};
    if (color) {
      auto* renderer = fitted->GetComponentInChildren<paint::MeshRenderer>(true);
      if (!renderer || !renderer->SetSharedMaterial(0, color)) Warn(operation, "wheel \"" + std::string(id) + "\" has no slot 0");
    }
    // The right-hand wheels face outwards.
    if (at == 1 || at == 3) fitted->transform().localRotation = engine::Quaternion::Euler(0, 180, 0);
  }
}

// An empty wheel name is filled in from the catalogue and written into the record passed in: it
// stays when called from ModificationMain and is lost with the copy in ModificationWheel. The
// collection is not changed either way. If the catalogue has no wheel either, ShowWheels returns
// and the wheels stay as they are.
void VehicleManager::ApplyWheels(VehicleData& record) {
  if (!Controller()) return;
  Modification& m = record.modification;
  if (m.CurrentWheelName.empty() && VehicleDatasetManager::Instance) {
    m.CurrentWheelName = VehicleDatasetManager::Instance->GetVehicleCurrentWheel(engine::EnumName(record.vehicleID));
  }
  ShowWheels("ModificationWheel", m.CurrentWheelName, m.StaticWheelScale, m.wheelColorMaterialIndex);
}

void VehicleManager::ModificationWheel(const VehicleData& vehicleData) {
  // A copy, because ApplyWheels may write the catalogue's wheel name into the record it is given.
  VehicleData record = vehicleData;
  ApplyWheels(record);
}

void VehicleManager::FakeModificationWheel(std::string_view UISetModificationID, float wheelScale,
                                           int currentWheelColorIndex) {
  ShowWheels("FakeModificationWheel", UISetModificationID, wheelScale, currentWheelColorIndex);
}

// ---- Neon ------------------------------------------------------------------------------

void VehicleManager::ShowNeon(bool defaultActive, engine::Color neonColor) {
  // The order of the children is fixed: 0 is the plain shadow and 1 the glow. With fewer than two,
  // nothing changes.
  if (!CarShadowPrefab || CarShadowPrefab->transform().childCount() < 2) return;
  engine::GameObject& shadow = CarShadowPrefab->transform().GetChild(0)->gameObject();
  engine::GameObject& glow = CarShadowPrefab->transform().GetChild(1)->gameObject();
  // The two are switched in opposite directions, so one of them is active at a time; the colour
  // goes to that one alone.
  shadow.SetActive(defaultActive);
  glow.SetActive(!defaultActive);
  engine::GameObject& shown = defaultActive ? shadow : glow;
  if (auto* sprite = shown.GetComponent<paint::SpriteRenderer>()) {
    sprite->color = defaultActive ? CarShadowDefaultColor : neonColor;
  }
}

void VehicleManager::ModificationNeon(const VehicleData& vehicleData) {
  const Modification& m = vehicleData.modification;
  // An empty neon name means the plain shadow, and ShowNeon then uses CarShadowDefaultColor and
  // ignores the record's neon colour.
  ShowNeon(m.CurrentNeonName.empty(), m.CurrentNeonColor);
}

void VehicleManager::FakeModificationNeon(bool defaultActive, engine::Color neonColor) {
  ShowNeon(defaultActive, neonColor);
}

// ---- Tuning ----------------------------------------------------------------------------

void VehicleManager::ModificationTuningSettings(const VehicleData& vehicleData) {
  // Camber values go to the wheels as they stand in the record, while heights that are not above
  // zero are replaced by the setters.
  const Modification& m = vehicleData.modification;
  SetFrontCamber(m.CamberFrontValue);
  SetRearCamber(m.CamberRearValue);
  SetFrontSuspensionsDistances(m.FrontHeightValue);
  SetRearSuspensionsDistances(m.RearHeightValue);
}

// The controller decides which wheels are front ones, not their position in the list. The angle
// has no range check here, so zero and negative values are passed on.
void VehicleManager::SetFrontCamber(float camberAngle) {
  vehicle::VehicleController* controller = Controller();
  if (!controller) return;
  for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
    if (controller->IsFrontWheel(*wheel)) wheel->camber = camberAngle;
  }
}

// Takes exactly the wheels that SetFrontCamber skips, so the two calls together reach each wheel
// once.
void VehicleManager::SetRearCamber(float camberAngle) {
  vehicle::VehicleController* controller = Controller();
  if (!controller) return;
  for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
    if (!controller->IsFrontWheel(*wheel)) wheel->camber = camberAngle;
  }
}

void VehicleManager::SetFrontSuspensionsDistances(float distance) {
  vehicle::VehicleController* controller = Controller();
  if (!controller) return;
  // Written as a negated comparison so that a value that is not a number is caught too. 0 and -0.1
  // become 0.05, but 0.02 is above zero and stays 0.02.
  if (!(distance > 0)) distance = kLowestSuspensionDistance;
  for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
    if (!controller->IsFrontWheel(*wheel)) continue;
    // A wheel without a collider is passed over and the others are still set.
    if (physics::WheelCollider* collider = wheel->wheelCollider()) collider->suspensionDistance = distance;
  }
}

// Applies the same replacement as the front setter, to the wheels the controller does not count as
// front, so front and rear heights can differ.
void VehicleManager::SetRearSuspensionsDistances(float distance) {
  vehicle::VehicleController* controller = Controller();
  if (!controller) return;
  if (!(distance > 0)) distance = kLowestSuspensionDistance;
  for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
    if (controller->IsFrontWheel(*wheel)) continue;
    if (physics::WheelCollider* collider = wheel->wheelCollider()) collider->suspensionDistance = distance;
  }
}
