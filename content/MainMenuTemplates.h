#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/ResourceStore.h"

class UITemplateTopBottom;

namespace content {

// Which parts of the menu bar a screen's design carries.
struct MenuBarDesign {
  // The store dot shows on this bar.
  bool NotificationActivedThisUI = true;
  // The avatar button at the top.
  bool avatar = true;
  // The garage title at the top.
  bool garageTitle = false;
  // The bottom row's screen buttons: main menu, garage, car shop, multiplayer, lucky wheel,
  // daily reward and badges. Store, other games, settings and quit are always there.
  bool navigation = true;
  // The bar sits in a popup: its buttons that open a screen close the popups first, so the
  // popup does not stay over the new screen.
  bool insidePopup = false;
};

// Builds a menu bar as a child "TemplateTopBottom" of a screen's root; screen designs that show
// the bar call it.
UITemplateTopBottom& BuildTemplateTopBottom(engine::GameObject& screenRoot, const MenuBarDesign& design = {});

// The main menu screen at "UI/MainMenu" and the full menu bar at "UI/TemplateTopBottom".
void RegisterMainMenuTemplates(engine::ResourceStore& store);

}  // namespace content
