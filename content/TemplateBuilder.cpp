/*
 * Builds the small widgets that screen and popup templates are put together from. An object is
 * created either by AddObject, which places it at a given point, or by Child, which leaves its
 * position alone for a layout to settle; the other helpers stack components on such an object and
 * return what the caller is likely to adjust next. Words for front ends without pictures go into
 * one Caption per object, shared by the naming functions.
 */
#include "content/TemplateBuilder.h"

#include "platform/ui/Caption.h"

#include <memory>
#include <utility>

#include "platform/engine/Asset.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StateMark.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {

// BuildUIManager sets the same "UI" folder and fills its table with the same enum names, so a
// change to this path form has to be made there as well.
std::string UIPath(UIPrefabNames id) { return "UI/" + std::string(engine::EnumName(id)); }

engine::GameObject& AddObject(engine::GameObject& parent, const std::string& name, float x, float y) {
  engine::GameObject& object = parent.world().CreateObject(name, &parent.transform());
  object.transform().localPosition = {x, y, 0};
  return object;
}

// Anchors and pivot start at the one point `at`; an axis of zero size then has its anchors opened
// from 0 to 1. With `at` {0.5, 1} and size {0, 120} the anchors become {0, 1} and {1, 1}, the
// pivot stays at {0.5, 1}, and the result is a strip 120 high along the parent's top edge.
ui::RectTransform& PlaceAt(engine::GameObject& holder, engine::Vector2 at, engine::Vector2 size, engine::Vector2 offset) {
  auto& rect = holder.AddComponent<ui::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = at;
  if (size.x == 0) {
    rect.anchorMin.x = 0;
    rect.anchorMax.x = 1;
  }
  if (size.y == 0) {
    rect.anchorMin.y = 0;
    rect.anchorMax.y = 1;
  }
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(offset);
  return rect;
}

// Leaves the anchors at the component's defaults. It adds a RectTransform without looking for one,
// so it is meant for an object PlaceAt has not handled.
ui::RectTransform& SizeAt(engine::GameObject& object, engine::Vector2 size, engine::Vector2 pivot) {
  auto& rect = object.AddComponent<ui::RectTransform>();
  rect.sizeDelta = size;
  rect.pivot = pivot;
  return rect;
}

ui::Text& AddText(engine::GameObject& parent, const std::string& name, float x, float y, int size, std::string text) {
  auto& label = AddObject(parent, name, x, y).AddComponent<ui::Text>();
  label.fontSize = size;
  label.text = std::move(text);
  return label;
}

// The returned parts are references into the new object, so they must not be kept beyond its life.
ButtonParts AddButton(engine::GameObject& parent, const std::string& name, float x, float y) {
  engine::GameObject& object = AddObject(parent, name, x, y);
  auto& image = object.AddComponent<ui::Image>();
  auto& button = object.AddComponent<ui::Button>();
  return {object, button, image};
}

ui::UIAnimation& AddAnimation(engine::GameObject& root, float intro, float outro) {
  auto& animation = root.AddComponent<ui::UIAnimation>();
  animation.introDuration = intro;
  animation.outroDuration = outro;
  return animation;
}

// Returns the background only; a caller that needs the animation too has to fetch it from `root`.
ui::Image& AddFrame(engine::GameObject& root, float intro, float outro) {
  AddAnimation(root, intro, outro);
  return root.AddComponent<ui::Image>();
}

// The component sits on the button and points at the mark, so the mark itself carries nothing
// extra.
void AddStateMark(engine::GameObject& button, engine::GameObject& mark, bool isSwitch) {
  auto& state = button.AddComponent<ui::StateMark>();
  state.kind = isSwitch ? ui::StateMark::Kind::Switch : ui::StateMark::Kind::Choice;
  state.mark = &mark;
}

namespace {
// Finds or creates, so that a name, a unit and a note set by separate calls on one object end up
// in the same Caption instead of several.
ui::Caption& CaptionOf(engine::GameObject& o) {
  ui::Caption* c = o.GetComponent<ui::Caption>();
  return c ? *c : o.AddComponent<ui::Caption>();
}
}  // namespace

// Writes the same field as NamePicture, so on one object the later call wins; a price goes to
// `unit` and leaves the name alone.
void NameBalance(ui::Text& text, std::string name) { CaptionOf(text.gameObject()).name = std::move(name); }
void NamePrice(ui::Text& text, std::string currency) { CaptionOf(text.gameObject()).unit = std::move(currency); }
void NamePicture(engine::GameObject& picture, std::string name) { CaptionOf(picture).name = std::move(name); }
void NoteOn(engine::GameObject& picture, std::string note) { CaptionOf(picture).note = std::move(note); }

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
  return parent.world().CreateObject(name, &parent.transform());
}

ui::Text& AddLabel(engine::GameObject& parent, const std::string& name, int fontSize) {
  auto& text = Child(parent, name).AddComponent<ui::Text>();
  text.fontSize = fontSize;
  return text;
}

ui::Text& AddTextLabel(engine::GameObject& parent, const std::string& name, std::string text, int fontSize) {
  auto& label = AddLabel(parent, name, fontSize);
  label.text = std::move(text);
  return label;
}

ui::Image& AddImage(engine::GameObject& parent, const std::string& name) {
  return Child(parent, name).AddComponent<ui::Image>();
}

// Each call makes a new sprite that holds just its name, so two sprites of the same name are
// different objects: compare names, not pointers.
std::shared_ptr<const engine::Sprite> NamedSprite(std::string name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = std::move(name);
  return sprite;
}

ui::Image& AddCurrencyIcon(engine::GameObject& parent, const std::string& name, bool gold) {
  ui::Image& icon = AddImage(parent, name);
  icon.sprite = NamedSprite(gold ? "GoldCoin" : "MoneyCoin");
  icon.color = gold ? kGoldColour : kMoneyColour;
  return icon;
}

// `look` receives the address of the image, not a copy, so later changes made through the list
// show on this button.
engine::GameObject& AddBoundButton(engine::GameObject& parent, const std::string& name, const engine::Object& owner,
                                   std::function<void()> press, ImageLists* look) {
  engine::GameObject& object = Child(parent, name);
  object.AddComponent<ui::Button>().onClick.AddListener(owner, std::move(press));
  auto& image = object.AddComponent<ui::Image>();
  if (look) look->images.push_back(&image);
  return object;
}

// `label` is an output: it is set to the new text child, made at AddLabel's default size, so the
// caller can rewrite the words later.
engine::GameObject& AddLabelledButton(engine::GameObject& parent, const std::string& name,
                                      const std::string& labelName, engine::Ref<ui::Text>& label,
                                      const engine::Object& owner, std::function<void()> press, ImageLists* look) {
  engine::GameObject& object = AddBoundButton(parent, name, owner, std::move(press), look);
  label = &AddLabel(object, labelName);
  return object;
}

}  // namespace content
