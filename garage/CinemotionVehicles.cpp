/*
 * Steps the car on this object through the catalogue's spoilers, roofs, wheels, neons and skins,
 * in list order and without end. Update first binds the car and applies its saved record, then
 * starts or stops one coroutine per kind to match its switch and writes the sliders. The five
 * coroutines run side by side, each at its own pace, and share only the car and the catalogue.
 * They look both up again after a wait, because either may have changed meanwhile.
 */
#include "garage/CinemotionVehicles.h"

#include <string>

#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/ShowcaseCatalogue.h"
#include "platform/engine/EnumName.h"

void CinemotionVehicles::Update() {
  // Tried again every frame until the car component exists. The binding frame ends here, so the
  // cycles start one frame later, over the saved look.
  if (!vehicleManager) {
    VehicleManager* car = gameObject().GetComponent<VehicleManager>();
    if (!car) return;
    vehicleManager = car;
    if (const ::VehicleData* record = showcase::RecordOf(car->vehicleID)) {
      // Stored on the car as well as applied, because the wheel and skin cycles read MyVehicleData
      // later.
      car->MyVehicleData = *record;
      car->ModificationMain(*record);
    }
    return;
  }
  Keep(SpoilerIEnumerator, SpoilerAnimEnable, &CinemotionVehicles::SpoilerAnim);
  Keep(RoofIEnumerator, RoofAnimEnable, &CinemotionVehicles::RoofAnim);
  Keep(WheelIEnumerator, WheelAnimEnable, &CinemotionVehicles::WheelAnim);
  Keep(NeonIEnumerator, NeonAnimEnable, &CinemotionVehicles::NeonAnim);
  Keep(SkinIEnumerator, SkinAnimEnable, &CinemotionVehicles::SkinAnim);
  VehicleManager& car = *vehicleManager;
  // Written every frame, so a camber or height set elsewhere lasts only until the next update.
  car.SetFrontCamber(CamberFrontSlider);
  car.SetRearCamber(CamberRearSlider);
  car.SetFrontSuspensionsDistances(FrontHeightSlider);
  car.SetRearSuspensionsDistances(RearHeightSlider);
}

// The handle doubles as the running flag: valid means running. Nothing happens while it agrees
// with the switch, so calling this every frame starts no second copy.
void CinemotionVehicles::Keep(engine::RoutineHandle& handle, bool enabled,
                              engine::Routine (CinemotionVehicles::*cycle)()) {
  if (!handle.valid() && enabled) {
    handle = StartCoroutine((this->*cycle)());
  } else if (handle.valid() && !enabled) {
    // The last preview stays on the car. Clearing the handle lets a later switch-on start afresh
    // from the first item.
    StopCoroutine(handle);
    handle = {};
  }
}

engine::Routine CinemotionVehicles::SpoilerAnim() {
  for (;;) {
    const size_t count = showcase::Catalogue() ? showcase::Catalogue()->spoilerSystem.spoilers.size() : 0;
    // Waits before looking again; a loop that never suspends would block the frame.
    if (count == 0 || !vehicleManager) {
      co_await engine::WaitForSeconds(SpoilerAnimWaitTime);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const DefaultModifications* catalogue = showcase::Catalogue();
      // The count was taken before the waits, so the list is checked again for each item. Leaving
      // the inner loop makes the outer one read a new count.
      if (!catalogue || i >= catalogue->spoilerSystem.spoilers.size() || !vehicleManager) break;
      const auto& spoiler = catalogue->spoilerSystem.spoilers[i];
      vehicleManager->FakeModificationSpoiler(engine::EnumName(spoiler.modificationSpoilerID), spoiler.PaintMatIndex);
      co_await engine::WaitForSeconds(SpoilerAnimWaitTime);
    }
  }
}

engine::Routine CinemotionVehicles::RoofAnim() {
  for (;;) {
    const size_t count = showcase::Catalogue() ? showcase::Catalogue()->roofSystems.roofs.size() : 0;
    if (count == 0 || !vehicleManager) {
      co_await engine::WaitForSeconds(RoofAnimWaitTime);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const DefaultModifications* catalogue = showcase::Catalogue();
      // The same check after each wait as for spoilers; a roof also carries its double-sided flag.
      if (!catalogue || i >= catalogue->roofSystems.roofs.size() || !vehicleManager) break;
      const auto& roof = catalogue->roofSystems.roofs[i];
      vehicleManager->FakeModificationRoof(engine::EnumName(roof.modificationRoofID), roof.PaintMatIndex,
                                           roof.DoubleSidedActive);
      co_await engine::WaitForSeconds(RoofAnimWaitTime);
    }
  }
}

engine::Routine CinemotionVehicles::WheelAnim() {
  for (;;) {
    const size_t count = showcase::Catalogue() ? showcase::Catalogue()->wheelSystem.wheels.size() : 0;
    if (count == 0 || !vehicleManager) {
      co_await engine::WaitForSeconds(WheelAnimWaitTime);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const DefaultModifications* catalogue = showcase::Catalogue();
      if (!catalogue || i >= catalogue->wheelSystem.wheels.size() || !vehicleManager) break;
      // An own copy of the id, so the colour steps below can wait without going back to the
      // catalogue.
      const std::string id(engine::EnumName(catalogue->wheelSystem.wheels[i].modificationWheelID));
      WheelColorMatIndex = 0;
      // With colours on, each wheel is shown four times with material 0 to 3, so two wheels take
      // eight waits; otherwise each shows once with material 0.
      const int shows = WheelColorChangeEnable ? 4 : 1;
      // Fixed at four once begun: switching colours off midway repeats material 0 for the shows
      // that are left.
      for (int n = 0; n < shows && vehicleManager; ++n) {
        const float scale = vehicleManager->MyVehicleData.modification.StaticWheelScale;
        vehicleManager->FakeModificationWheel(id, scale, WheelColorChangeEnable ? WheelColorMatIndex : 0);
        if (WheelColorChangeEnable) ++WheelColorMatIndex;
        co_await engine::WaitForSeconds(WheelAnimWaitTime);
      }
    }
  }
}

engine::Routine CinemotionVehicles::NeonAnim() {
  for (;;) {
    const size_t count = showcase::Catalogue() ? showcase::Catalogue()->neonSystems.neons.size() : 0;
    // Neons may be missing from the catalogue while other kinds are not, so each cycle waits on
    // its own list.
    if (count == 0 || !vehicleManager) {
      co_await engine::WaitForSeconds(NeonAnimWaitTime);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const DefaultModifications* catalogue = showcase::Catalogue();
      if (!catalogue || i >= catalogue->neonSystems.neons.size() || !vehicleManager) break;
      vehicleManager->FakeModificationNeon(false, catalogue->neonSystems.neons[i].NeonColor);
      co_await engine::WaitForSeconds(NeonAnimWaitTime);
    }
  }
}

engine::Routine CinemotionVehicles::SkinAnim() {
  // Gives the saved paint one interval on show before the first skin covers it.
  co_await engine::WaitForSeconds(SkinAnimWaitTime);
  for (;;) {
    const size_t count = showcase::Catalogue() ? showcase::Catalogue()->colorSystem.colors.size() : 0;
    for (size_t i = 0; i < count; ++i) {
      const DefaultModifications* catalogue = showcase::Catalogue();
      if (!catalogue || i >= catalogue->colorSystem.colors.size() || !vehicleManager) break;
      // The car's stored record goes along with each catalogue skin, so the skins are previews
      // based on the same saved data.
      showcase::ShowSkin(*vehicleManager, vehicleManager->MyVehicleData, catalogue->colorSystem.colors[i]);
      // The saved parts come back over the skin.
      vehicleManager->ModificationSpoiler(vehicleManager->MyVehicleData);
      vehicleManager->ModificationRoof(vehicleManager->MyVehicleData);
      co_await engine::WaitForSeconds(SkinAnimWaitTime);
    }
    // Also covers an empty list or a missing car, where the inner loop never waits. After a full
    // pass it holds the last skin for a second interval, so three skins take four waits.
    co_await engine::WaitForSeconds(SkinAnimWaitTime);
  }
}
