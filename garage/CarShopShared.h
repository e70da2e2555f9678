#pragma once
#include <optional>
#include <string>

#include "frame/GUISkin.h"
#include "frame/UIPrefabNames.h"
#include "frame/VehicleData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class GarageManager;
class UIPopupConfirm;
namespace vehicle {
class VehicleController;
}

// What both car shop screens share: prices, the state of the browsed car's buttons, the
// palette and the music level while a car's engine runs.
namespace CarShopShared {

// The money price after the shop's discount, in single precision and truncated.
int MoneyPrice(int vehiclePrice, int discountPercent);
// What the car costs in its own currency.
int Price(const VehicleData& record, int discountPercent);
// The balance of the car's currency covers its price; `silent` opens no popup when short.
bool CanAfford(const VehicleData& record, int discountPercent, bool silent);

struct Buttons {
  bool Play = false, WatchAd = false, Buy = false, TestDrive = false, Engine = true, Customize = false;
};
Buttons ButtonsFor(const VehicleData& record);

// The collection record at the garage's browsed position, or nullptr.
const VehicleData* BrowsedRecord();
// The shown model's controller, or nullptr; also nullptr when the garage's list does not match
// the collection.
vehicle::VehicleController* ShownController();

// The palette colour at a position of the screen manager's list (white when missing).
engine::Color PaletteColor(int position);
void PaintSkin(const GUISkin& skin);

// The current track's normal level, or the lower level picked by `low`.
enum class MusicLevel { Normal, LowInMenu, Low };
void SetMusicLevel(MusicLevel level);

// Null-safe writes to the screen's objects.
void Show(const engine::Ref<engine::GameObject>& object, bool shown);
void Write(const engine::Ref<ui::Text>& label, const std::string& text);
void ShowImage(const engine::Ref<ui::Image>& image, bool shown);

bool VeryLowDevice();
void Open(UIPrefabNames id);

// Eases a bar towards target / rate; a rate of 0 leaves the bar alone.
void Ease(const engine::Ref<ui::Slider>& bar, float target, float rate, float t);

// The low-device fade overlay, black at this alpha.
void SetFadeAlpha(const engine::Ref<ui::Image>& fade, float alpha);
// One frame of that fade, away (to 0) or in (to 1); false, leaving `alpha`, once a step would
// leave [0, 1].
bool NextFadeAlpha(bool fadeAway, float step, float& alpha);

// Both headlight beams of the shown car.
void SetShownLights(bool on);
// Stops the shown car's engine and lights and puts the music back to its normal level.
void EngineOff();

// A car is browsed and its currency covers its price; a short balance opens its popup.
bool CanBuyBrowsed(int discountPercent);
// Opens the buy confirmation with its texts; the caller binds the accept press.
UIPopupConfirm* OpenBuyConfirm();

// The car a Buy press asked to confirm: fixed at the press, so that the accept buys that car.
struct PendingBuy {
  engine::Ref<UIPopupConfirm> confirm;
  int vehicleIndex = -1;
  // The confirmation is still up: the shop does not browse meanwhile.
  bool Open() const;
};
// Opens the confirmation for the browsed car; nullptr when it cannot open.
UIPopupConfirm* OpenBuyConfirm(PendingBuy& pending);

// Closes the confirmation, charges the price of the car at `vehicleIndex` and hands the car
// over with its sound. The record as it was when charged; nothing when a manager is missing,
// the car is no longer the browsed one, or the charge is refused (the balance may have fallen
// since the Buy press).
std::optional<VehicleData> BuyCar(int vehicleIndex, int discountPercent);

}  // namespace CarShopShared
