/*
 * Registers by name what three rewards do: two open a mode for today, one lets a crashed attempt
 * go on. The callbacks capture nothing and look up their managers when they run, so no manager has
 * to exist at registration.
 */
#include "modes/ModeHooks.h"

#include <string>

#include "frame/RewardGrants.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "modes/UISelectMode.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/DayStamp.h"

namespace {

// Both keys are written before GetParkSystem, which sets the mode flags from them and locks a mode
// whose stamp is not today's. The screen is refreshed last, after the flags have changed.
void OpenMode(bool drift) {
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (career == nullptr) return;
  const std::string& timerKey = drift ? career->DriftModeTimerText : career->FreeModeTimerText;
  const std::string& activeKey = drift ? career->DriftModeActiveText : career->FreeModeActiveText;
  prefs::PlayerPrefs::SetString(timerKey, TodayDayStamp());
  prefs::PlayerPrefs::SetString(activeKey, engine::EnumName(ParkLevelController::ModeActive::Open));
  career->GetParkSystem();
  if (UISelectMode* screen = engine::FindObjectOfType<UISelectMode>()) screen->UIUpdate();
}

}  // namespace

void RegisterModeHooks() {
  RewardGrants::Register("OpenModeDrift", [] { OpenMode(true); });
  RewardGrants::Register("OpenModeFree", [] { OpenMode(false); });
  RewardGrants::Register("GameEndContinue", [] {
    // The continue belongs to the attempt: once the city is gone there is nothing to continue,
    // and closing the popups would close whatever the menu shows now.
    CityManager* city = CityManager::Instance.get();
    if (city == nullptr) return;
    city->CarCrashCount = 0;
    if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupDestroyPrefabTransform();
    if (engine::GameObject* car = city->currentVehicleData.VehiclePrefab.get()) {
      // A kinematic body ignores forces, so the car could not drive on while this stays set.
      if (auto* body = car->GetComponent<physics::Rigidbody>()) body->isKinematic = false;
    }
    city->GameEndActive = false;
  });
}
