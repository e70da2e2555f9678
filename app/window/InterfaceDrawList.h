#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "app/window/PictureBook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/render/Frame.h"
#include "platform/ui/InputField.h"

namespace app {

// The interface tree laid out at the window's size and turned into quads and texts, back to
// front. Reads the tree only.
class InterfaceDrawList {
 public:
  using RootsSource = std::function<std::vector<engine::GameObject*>()>;
  InterfaceDrawList(RootsSource screens, RootsSource popups, RootsSource overlays)
      : screens_(std::move(screens)), popups_(std::move(popups)), overlays_(std::move(overlays)) {}
  void Build(int width, int height, std::vector<render::Item2D>& items) const;

  // The tree laid out now at that size: what Build draws and what a press there reaches.
  InterfaceLayout Layout(int width, int height) const;
  // The card a shown popup stands on in that layout (its panel, or the one drawn round it).
  std::optional<engine::Rect> PopupCardOf(const InterfaceLayout& layout, const engine::GameObject& popup, int width,
                                          int height) const;

  // Where the HUD's map is drawn at that size while it shows, under the interface.
  static std::optional<engine::Rect> MinimapBox(int width, int height);

  // A picture of that name without pixels is drawn as one of its kind (a disc, a coin, an
  // avatar, a part's drawing ...), not as a blank box.
  // A button the theme gives an icon shows the icon instead.
  static bool DrawsPicture(const engine::GameObject& object, const std::string& spriteName);

  // How far the 3D picture moves across the window (render::View's shift) so that the car
  // stands beside a panel at the side of the screen shown now, not under it.
  static engine::Vector2 ViewShift();

  // Screens and popups a press can reach: none under the topmost blocking popup.
  std::vector<engine::GameObject*> ReachableRoots() const;

  // Where images find the pictures the game names without pixels; null: plain boxes. The book
  // outlives this list.
  void SetPictures(PictureBook* book) { pictures_ = book; }

  // The widget the mouse holds down: a button of it is drawn pressed. Null: none.
  void SetPressed(engine::GameObject* object) { pressed_ = object; }
  // An input field being typed into shows what is typed so far. Null: none.
  void SetEditing(engine::GameObject* field, std::string text) {
    editing_ = field;
    const auto* input = field ? field->GetComponent<ui::InputField>() : nullptr;
    editingText_ = input && input->masked ? ui::InputField::Masked(text) : std::move(text);
  }

 private:
  static std::vector<engine::GameObject*> Read(const RootsSource& source);
  static void Minimap(int width, int height, std::vector<render::Item2D>& items);

  RootsSource screens_, popups_, overlays_;
  PictureBook* pictures_ = nullptr;
  engine::Ref<engine::GameObject> pressed_;
  engine::Ref<engine::GameObject> editing_;
  std::string editingText_;
};

}  // namespace app
