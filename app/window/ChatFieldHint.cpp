/*
 * Writes a muted hint from the language table into an empty chat field while nobody is typing. It
 * draws nothing when the field is faded out or inactive, or when the table has no words for it.
 */
#include "app/window/ChatFieldHint.h"

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {

void DrawChatFieldHint(const InterfaceBox& b, bool typing, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  if (typing || o.name != "ChatInputField" || b.alpha <= 0.05f || b.rect.width <= 0) return;
  const auto* field = o.GetComponent<ui::InputField>();
  if (!field || !field->isActiveAndEnabled() || !field->text().empty()) return;
  const engine::Transform* own = o.transform().Find("Placeholder");
  const auto* placeholder = own ? own->gameObject().GetComponent<ui::Text>() : nullptr;
  // A placeholder that is active and has words of its own wins, so two hints are not drawn over
  // each other; one holding only markup counts as empty.
  if (placeholder && own->gameObject().activeInHierarchy() && !ui::StripRichText(placeholder->text).empty()) return;
  const LanguageManager* table = LanguageManager::Instance.get();
  if (!table || table->ChatEnterPlaceholder.empty()) return;
  // Taken off both sides, so the width below shrinks by twice this.
  const float inset = theme::Sizes().backingPad * 1.5f * b.canvasScale;
  Pen pen{b, b.alpha, items};
  pen.Text({b.rect.x + inset, b.rect.y, b.rect.width - 2 * inset, b.rect.height}, table->ChatEnterPlaceholder,
           kBodyDesignPixels, theme::Colour(theme::Role::Muted), false, render::TextAlign::Left);
}

}  // namespace app
