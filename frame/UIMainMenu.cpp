/*
 * Fills the main menu's labels each time the menu is enabled and hands requests for another screen
 * to UIManager. A label whose language texts or player record are absent is emptied rather than
 * left with its old text.
 */
#include "frame/UIMainMenu.h"

#include "frame/AppValuePlayerRecord.h"
#include "frame/MainMenuCommon.h"
#include "frame/UIManager.h"
#include "texts/LanguageManager.h"

namespace {

void SetText(const engine::Ref<ui::Text>& field, std::string value) {
  if (ui::Text* text = field.get()) text->text = std::move(value);
}

}  // namespace

void UIMainMenu::OnEnable() {
  MainMenuCommon::PrepareMenu();
  UIUpdate();
  MainMenuCommon::ShowOnlySelectedVehicle();
}

void UIMainMenu::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  const LanguageManager* texts = LanguageManager::Instance.get();
  SetText(PlayText, texts ? texts->PlayText : std::string());
  SetText(PlayerNameText, AppValuePlayerRecord::Held() ? AppValuePlayerRecord::Held()->playerData.name : std::string());
  SetText(SeasonText, MainMenuCommon::SeasonLine());
  SetText(ComplateText, MainMenuCommon::ComplateLine());
  SetText(ComplatedCareerText, texts ? texts->ComplatedCareerText : std::string());
}

void UIMainMenu::UIChange(int screenId) {
  // The number is cast unchecked, so it must be a UIPrefabNames value; UIManager ignores the
  // request while its screen layer is switching.
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(static_cast<UIPrefabNames>(screenId));
}
