/*
 * Puts into words what a car shop button shows, working from the button's place in the scene and
 * the record CarShopShared is browsing. Both functions first make sure the button is of their
 * kind, then read that record.
 */
#include "app/CarShopMarks.h"

#include "frame/NumberText.h"
#include "garage/CarShopShared.h"
#include "garage/UICarShop.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"

namespace app {
namespace {

// The discount of the shop screen whose BUY this is, or nothing.
template <class Shop>
bool ShopOf(const engine::GameObject& button, int& discount) {
  for (const engine::Transform* t = button.transform().parent(); t; t = t->parent()) {
    if (const Shop* shop = t->gameObject().template GetComponent<Shop>()) {
      // The nearest shop above decides: its other buttons end the search here instead of climbing
      // on.
      if (shop->BuyButton.get() != &button) return false;
      discount = shop->VehicleMoneyDiscountPercent;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<bool> CarCardOnShow(const engine::GameObject& button) {
  if (!button.GetComponent<::UICarShopVehiclePrefab>()) return std::nullopt;
  const VehicleData* car = CarShopShared::BrowsedRecord();
  // A card is matched by its object name, which must equal the enum name of the car's id. With no
  // browsed car the answer is false, not nothing.
  return car && engine::EnumName(car->vehicleID) == button.name;
}

std::string CarShopBuyPrice(const engine::GameObject& button) {
  int discount = 0;
  if (!ShopOf<UICarShopV2>(button, discount) && !ShopOf<UICarShop>(button, discount)) return {};
  const VehicleData* car = CarShopShared::BrowsedRecord();
  if (!car) return {};
  return NumberText::N0(CarShopShared::Price(*car, discount)) + (car->BuyWithGold ? " gold" : " money");
}

}  // namespace app
