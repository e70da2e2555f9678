#pragma once
#include <string_view>

#include "platform/engine/ResourceStore.h"

namespace content {

// Where the first car shop's design is kept; the screen table binds a screen id to it.
inline constexpr std::string_view FirstGenerationCarShopPath = "UI/UICarShop";

// The car shop at "UI/CarShop" and the first car shop at FirstGenerationCarShopPath.
void RegisterCarShopTemplates(engine::ResourceStore& store);

}  // namespace content
