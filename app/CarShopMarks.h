#pragma once
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace app {

// What the car shop shows by drawing alone, in words: the card of the car on show is the
// chosen one, and BUY carries that car's price.
// Whether a car card of the shop's list is that of the car on show; nothing for another button.
std::optional<bool> CarCardOnShow(const engine::GameObject& button);
// "22,000 money" or "40 gold" on the shop's BUY; "" on any other button.
std::string CarShopBuyPrice(const engine::GameObject& button);

}  // namespace app
