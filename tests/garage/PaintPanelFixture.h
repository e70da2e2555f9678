#pragma once
// The garage menu for the paint, skin, wrap and palette screens: the stored customization of
// the shown car, both currencies, the popup layer, the car's paint and its saved decals.
#include <memory>
#include <string>
#include <string_view>

#include "frame/AppValueEconomy.h"
#include "frame/VehicleCatalogue.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/garage/ModificationFixture.h"

namespace paint_panel_test {

// StoreShownCar stores a collection in which the car shown first has a given customization.
struct PaintPanelFixture : modification_test::ModificationFixture {
  void SetGold(int gold) {
    AppValueEconomy::Held()->GOLD = gold;
    prefs::PlayerPrefs::SetInt("GOLD", gold);
  }
  int Gold() const { return prefs::PlayerPrefs::GetInt("GOLD"); }

  static bool PressPopup(std::string_view name) {
    engine::GameObject* popup = Popup();
    return popup && ui::PressButton(*popup, name) == ui::ActionResult::Done;
  }

  static std::shared_ptr<paint::Material> Body() { return Car().CarPaintMeshsExt->GetSharedMaterial(Car().CarPaintMeshsExtIndex); }
  static ColorShaderProperties& Working() {
    return VehicleDatasetManager::Instance->defaultModifications.colorSystem.currentColorShaderProperties;
  }

  static std::string DecalFile() { return "DecalSavedOutput/Decal_" + CarID() + ".jpg"; }
  static std::string StatesKey() { return "DecalStates_" + CarID(); }
  // A saved decal: the record in decal mode, an image file and a decal-state value.
  void StoreDecal(Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = false;
    m.ColorDecalActive = true;
  }
  void WriteDecalFiles() {
    ASSERT_EQ(files::WriteFileAtomic(DecalFile(), "\xFF\xD8\xFF\xD9"), files::Status::Ok);
    prefs::PlayerPrefs::SetString(StatesKey(), "{\"decalState\":[]}");
  }
};

}  // namespace paint_panel_test
