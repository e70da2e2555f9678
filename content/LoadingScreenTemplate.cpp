#include "content/LoadingScreenTemplate.h"

#include <string>

#include "content/GameContent.h"
#include "content/TemplateBuilder.h"
#include "frame/UILoading.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

// The slideshow's folder and its pictures.
constexpr const char* kFolder = "UILoading";
constexpr const char* kPictures[] = {"LoadingCityDay", "LoadingCityNight", "LoadingGarage", "LoadingParking"};

constexpr engine::Color kLoadingBackground{0.07f, 0.1f, 0.18f, 1};

void BuildLoadingCanvas(engine::GameObject& root) {
  // Over every screen and popup of the screen manager.
  root.AddComponent<ui::Canvas>().sortingOrder = 100;
  auto& loading = root.AddComponent<UILoading>();
  auto& container = Child(root, "UILoadingContainer");
  PlaceAt(container, {0.5f, 0.5f}, {});

  // Drawn back to front: picture, black cover, texts, bar.
  // The slideshow's pictures have no pixels here: their tint is what shows, dark under the
  // light texts.
  auto& picture = AddImage(container, "LoadingBG");
  picture.color = kLoadingBackground;
  PlaceAt(picture.gameObject(), {0.5f, 0.5f}, {});
  loading.LoadingBG = &picture;
  auto& cover = AddImage(container, "SolidBG");
  cover.color = engine::Color::Clear();
  PlaceAt(cover.gameObject(), {0.5f, 0.5f}, {});
  loading.SolidBG = &cover;
  // The title large at the top, what the game is under it; the tip on a band above the bar.
  loading.HeaderText = &AddLabel(container, "HeaderText", 48);
  PlaceAt(loading.HeaderText->gameObject(), {0.5f, 0.88f}, {1700, 80});
  loading.DescText = &AddLabel(container, "DescText", 22);
  PlaceAt(loading.DescText->gameObject(), {0.5f, 0.78f}, {1500, 90});
  loading.TipsText = &AddLabel(container, "TipsText", 24);
  PlaceAt(loading.TipsText->gameObject(), {0.5f, 0.19f}, {0, 64});
  auto& bar = AddImage(container, "LoadingSliderBG");
  bar.SetFillAmount(0);
  PlaceAt(bar.gameObject(), {0.5f, 0.09f}, {1300, 22}, {-70, 0});
  loading.LoadingSliderBG = &bar;
  auto& percent = AddLabel(container, "LoadingText", 28);
  percent.text = "0%";
  PlaceAt(percent.gameObject(), {0.5f, 0.09f}, {140, 44}, {660, 0});
  loading.LoadingText = &percent;
  loading.UILoadingContainer = &container;
  loading.UILoadingResourcesFolderName = kFolder;
}

}  // namespace

void RegisterLoadingScreenTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(paths::UILoadingCanvas), BuildLoadingCanvas);
  for (const char* picture : kPictures) store.RegisterAsset<engine::Sprite>(std::string(kFolder) + "/" + picture);
}

}  // namespace content
