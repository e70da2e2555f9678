// Screens drawn by the window in this process, read back from its pictures: the lucky wheel
// before and after a spin, the parts panel's tiles and the car shop's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/ChipRow.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/ListPanel.h"
#include "app/window/Theme.h"
#include "app/window/WindowFrontEnd.h"
#include "content/TemplateBuilder.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "garage/GarageManager.h"
#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationWrap.h"
#include "garage/UIModificationWrapEntries.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Matrix4.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/UILuckyWheel.h"
#include "texts/LanguageManager.h"
#include "tests/app/window/LayoutFaults.h"
#include "tests/app/window/WindowRun.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/platform/render/HiddenWindow.h"

namespace {

constexpr int kWidth = app::WindowFrontEnd::kWidth;
constexpr int kHeight = app::WindowFrontEnd::kHeight;
constexpr float kPi = 3.14159265f;

struct WindowInterfacePictureTest : ::testing::Test {
  void SetUp() override {
    if (!window_run::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    ASSERT_TRUE(menu_start::StartAccepted(game));
    std::string error;
    render::test::SdlStartLeaks sdlStart;
    window = app::WindowFrontEnd::Open(game.world(), error, true);
    ASSERT_NE(window, nullptr) << error;
    window->HandleEvents();
  }

  // Draws what is shown now, keeps the picture under the build folder and reads it back.
  window_run::Picture Shoot(const std::string& name) {
    window->Draw();
    const auto path = window_run::Screenshot(name);
    std::string error;
    EXPECT_TRUE(window->Screenshot(path.string(), error)) << error;
    return window_run::ReadPng(path);
  }

  // As the window lays the tree out (a popup fitted between the bars).
  static app::InterfaceLayout Layout() {
    return app::InterfaceDrawList(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays).Layout(kWidth, kHeight);
  }

  // The drawn text items of the interface that show exactly `text`, topmost last.
  std::vector<render::Text2D> TextItems(const std::string& text) const {
    std::vector<render::Text2D> out;
    for (const auto& item : window->LastFrame().overlay) {
      if (const auto* t = std::get_if<render::Text2D>(&item); t && t->text == text) out.push_back(*t);
    }
    return out;
  }

  // From the main menu through the garage and its customization to the parts panel.
  void OpenParts() {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
    game.RunFor(3);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
    game.RunFor(2);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "PartsButton"));
    game.RunFor(2);
  }

  testing_support::GameFixture game;
  std::unique_ptr<app::WindowFrontEnd> window;
};

engine::Vector2 Middle(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
bool Contains(const engine::Rect& r, engine::Vector2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Letters of the item's colour in its box, not a filled box.
void ExpectLetters(const window_run::Picture& picture, const render::Text2D& text) {
  const float share = window_run::ShareLike(picture, text.rect, text.colour, 0.25f);
  EXPECT_GT(share, 0.02f) << text.text;
  EXPECT_LT(share, 0.9f) << text.text;
}

// The share of the ring's pixels (between the radii, about the centre) close to the colour.
float ShareInRing(const window_run::Picture& p, engine::Vector2 c, float from, float to, const engine::Color& colour) {
  int like = 0, all = 0;
  for (int y = static_cast<int>(c.y - to); y <= static_cast<int>(c.y + to); ++y) {
    for (int x = static_cast<int>(c.x - to); x <= static_cast<int>(c.x + to); ++x) {
      const float d = std::hypot(static_cast<float>(x) - c.x, static_cast<float>(y) - c.y);
      if (d < from || d > to || x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      ++all;
      like += window_run::ColourDistance(p.At(x, y), colour) < 0.08f;
    }
  }
  return all ? static_cast<float>(like) / static_cast<float>(all) : 0;
}

TEST_F(WindowInterfacePictureTest, TheLuckyWheelShowsItsSlicesWithTheirPrizesAndTurnsWithASpin) {
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
  game.RunFor(1.5f);
  engine::GameObject* popup = menu_start::Popup();
  ASSERT_NE(popup, nullptr);
  UILuckyWheel* wheel = popup->GetComponent<UILuckyWheel>();
  ASSERT_NE(wheel, nullptr);

  // Each prize at the same distance from the wheel's middle, at its slice's angle: slice n an
  // eighth of a turn clockwise from the one before, the wheel's own turn added.
  auto expectPrizesInTheirSlices = [&](const app::InterfaceLayout& layout, float turnDegrees,
                                       const window_run::Picture& picture) {
    const app::InterfaceBox* pivot = layout.Find(*wheel->LuckyWheelPivot.get());
    ASSERT_NE(pivot, nullptr);
    const engine::Vector2 c = Middle(pivot->rect);
    std::optional<float> radius;
    for (size_t n = 0; n < wheel->rewards.size(); ++n) {
      SCOPED_TRACE(n);
      const ui::Text* price = wheel->rewards[n].PriceText.get();
      ASSERT_NE(price, nullptr);
      const app::InterfaceBox* box = layout.Find(price->gameObject());
      ASSERT_NE(box, nullptr);
      const engine::Vector2 m = Middle(box->rect);
      const float d = std::hypot(m.x - c.x, m.y - c.y);
      if (!radius) radius = d;
      EXPECT_NEAR(d, *radius, 2);
      EXPECT_GT(d, pivot->rect.width * 0.2f);
      const float seen = std::atan2(c.y - m.y, m.x - c.x) * 180 / kPi;
      const float wanted = 90 - 45.0f * static_cast<float>(n) + turnDegrees;
      EXPECT_NEAR(std::remainder(seen - wanted, 360.0f), 0, 2) << price->text;
      // The prize's letters along its slice inside its arc, its thousands apart ("3,000"), never
      // steeper than the diagonals (level across the wheel's middle, not on end).
      std::string figure = price->text;
      if (figure.size() > 3) figure.insert(figure.size() - 3, ",");
      const app::InterfaceBox* slice = layout.Find(wheel->LuckyWheelPivot->transform().GetChild(0)->gameObject());
      ASSERT_NE(slice, nullptr);
      const float arc = slice->rect.height;
      bool drawn = false;
      for (const render::Text2D& t : TextItems(figure)) {
        // Its dark shadow aside.
        if (t.colour.r < 0.05f && t.colour.g < 0.05f && t.colour.b < 0.05f) continue;
        const engine::Vector2 tm = Middle(t.rect);
        const float along = std::atan2(c.y - tm.y, tm.x - c.x) * 180 / kPi, out = std::hypot(tm.x - c.x, tm.y - c.y);
        if (std::fabs(std::remainder(along - wanted, 360.0f)) > 3 || out < arc * 0.3f || out > arc) continue;
        drawn = true;
        const float turned = std::remainder(t.rotationDegrees, 360.0f);
        EXPECT_LE(std::fabs(turned), 45.5f) << figure;
        ExpectLetters(picture, t);
      }
      EXPECT_TRUE(drawn) << figure;
    }
    // The slices in the theme's two navy tones round the middle.
    const float r = pivot->rect.width / 2;
    EXPECT_GT(ShareInRing(picture, c, r * 0.15f, r * 0.35f, app::theme::Colour(app::theme::Role::Card)), 0.25f);
    EXPECT_GT(ShareInRing(picture, c, r * 0.15f, r * 0.35f, app::theme::Colour(app::theme::Role::CardEdge)), 0.25f);
  };

  const window_run::Picture before = Shoot("lucky-wheel.png");
  ASSERT_EQ(before.width, kWidth);
  expectPrizesInTheirSlices(Layout(), 0, before);
  // The buttons' words at the body size of the window (16 px at 1280 x 720).
  for (const ui::Text* words : {wheel->SpinText.get(), wheel->WatchAdText.get(), wheel->FreeSpinText.get()}) {
    ASSERT_NE(words, nullptr);
    const std::vector<render::Text2D> drawn = TextItems(words->text);
    ASSERT_FALSE(drawn.empty()) << words->text;
    for (const render::Text2D& t : drawn) EXPECT_GE(t.fontSize, 15.9f * kHeight / 720) << words->text;
  }

  {
    const app::InterfaceLayout layout = Layout();
    const app::InterfaceBox* pivot = layout.Find(*wheel->LuckyWheelPivot.get());
    const app::InterfaceBox* slice = layout.Find(wheel->LuckyWheelPivot->transform().GetChild(0)->gameObject());
    ASSERT_TRUE(pivot && slice);
    // The slices are round: just inside their arc, by every slice's middle and every seam (a
    // few degrees on, off the seam's blend), a slice's colour; just outside it the rim, not a
    // slice's corner.
    const engine::Vector2 c = Middle(pivot->rect);
    const float arc = slice->rect.height;
    const engine::Color light = app::theme::Colour(app::theme::Role::CardEdge), dark = app::theme::Colour(app::theme::Role::Card),
                        rim = app::theme::Colour(app::theme::Role::Primary);
    for (int step = 0; step < 16; ++step) {
      SCOPED_TRACE(step);
      const float a = (static_cast<float>(step) * 22.5f + 4) * kPi / 180;
      auto at = [&](float radius) {
        return before.At(static_cast<int>(std::lround(c.x + radius * std::sin(a))),
                         static_cast<int>(std::lround(c.y - radius * std::cos(a))));
      };
      const engine::Color inside = at(arc - 3);
      EXPECT_LT(std::min(window_run::ColourDistance(inside, light), window_run::ColourDistance(inside, dark)), 0.1f);
      EXPECT_LT(window_run::ColourDistance(at(arc + 5), rim), 0.1f);
    }
    // The balances' pills lie on the card, clear of its edge.
    const render::Quad2D* card = nullptr;
    for (const auto& item : window->LastFrame().overlay) {
      const auto* q = std::get_if<render::Quad2D>(&item);
      if (!q || q->rect.width >= kWidth - 2 || q->softness > 0) continue;
      if (!card || q->rect.width * q->rect.height > card->rect.width * card->rect.height) card = q;
    }
    ASSERT_NE(card, nullptr);
    for (const ui::Text* balance : {wheel->RozoZiruCountText.get(), wheel->MoneyCountText.get()}) {
      const app::InterfaceBox* box = layout.Find(balance->gameObject());
      ASSERT_NE(box, nullptr);
      bool pill = false;
      for (const auto& item : window->LastFrame().overlay) {
        const auto* q = std::get_if<render::Quad2D>(&item);
        if (!q || q->rect.width < 2 * q->rect.height || std::fabs(Middle(q->rect).x - Middle(box->rect).x) > 2 ||
            std::fabs(Middle(q->rect).y - Middle(box->rect).y) > 2) {
          continue;
        }
        pill = true;
        EXPECT_GE(q->rect.x, card->rect.x + 8) << balance->gameObject().name;
        EXPECT_GE(q->rect.y, card->rect.y + 8) << balance->gameObject().name;
      }
      EXPECT_TRUE(pill) << balance->gameObject().name;
    }
  }

  ASSERT_TRUE(menu_start::PressIn(menu_start::Popup(), "SpinButton"));
  game.RunFrames(2);
  ASSERT_FALSE(wheel->SpinWheelActive);
  ASSERT_TRUE(game.RunUntil([wheel] { return wheel->SpinWheelActive; }, 60));
  ASSERT_NE(wheel->finalAngle % 360, 0) << "the spin left the wheel where it was";
  const window_run::Picture after = Shoot("lucky-wheel-spun.png");

  // The prize as a banner over the wheel's middle: its title large and the amount with its
  // thousands apart, not the two small lines of the wheel's offer.
  const std::string line = wheel->InfoText->text;
  const size_t cut = line.find('\n');
  ASSERT_NE(cut, std::string::npos) << line;
  const std::string title = line.substr(0, cut);
  std::string amount = line.substr(cut + 1, line.find(' ', cut) - cut - 1);
  if (amount.size() > 3) amount.insert(amount.size() - 3, ",");
  EXPECT_TRUE(TextItems(line).empty()) << "the prize's line drawn as it is";
  const app::InterfaceLayout layout = Layout();
  const app::InterfaceBox* pivot = layout.Find(*wheel->LuckyWheelPivot.get());
  ASSERT_NE(pivot, nullptr);
  for (const std::string& words : {title, amount}) {
    SCOPED_TRACE(words);
    const std::vector<render::Text2D> shown = TextItems(words);
    ASSERT_FALSE(shown.empty());
    const render::Text2D& t = shown.back();
    EXPECT_TRUE(t.bold);
    EXPECT_GE(t.fontSize, 24);
    EXPECT_LT(std::fabs(Middle(t.rect).y - Middle(pivot->rect).y), pivot->rect.height * 0.25f);
    ExpectLetters(after, t);
  }
  // Once the banner has gone, the wheel stands where the spin left it.
  game.RunFor(6);
  ASSERT_NE(wheel->InfoText->text, line) << "the prize never went";
  expectPrizesInTheirSlices(Layout(), static_cast<float>(wheel->finalAngle), Shoot("lucky-wheel-after.png"));
}

TEST_F(WindowInterfacePictureTest, ThePartsPanelShowsTilesWithPicturePriceAndLock) {
  ASSERT_NO_FATAL_FAILURE(OpenParts());
  // Up from the spoilers, past the roofs, to the wheels.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "ScrollUpButton"));
    game.RunFor(1);
  }
  const window_run::Picture picture = Shoot("parts-panel.png");
  ASSERT_EQ(picture.width, kWidth);

  const app::InterfaceLayout layout = Layout();
  int tiles = 0, locks = 0, onSaleTiles = 0;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->transform().parent() == nullptr ||
        b.object->transform().parent()->gameObject().name != "PartsListScrollViewContent") {
      continue;
    }
    const engine::Rect shown = layout_faults::Drawn(b);
    if (shown.width < b.rect.width - 1) continue;  // cut by the list's edge
    SCOPED_TRACE(b.object->name);
    ++tiles;
    EXPECT_LE(shown.x + shown.width, kWidth);
    // The tile in the card colour, the wheel's render in its upper part: a light rim in a dark tyre.
    EXPECT_GT(window_run::ShareLike(picture, b.rect, app::theme::Colour(app::theme::Role::Card), 0.08f), 0.3f);
    const engine::Rect upper{b.rect.x, b.rect.y, b.rect.width, b.rect.height * 0.6f};
    EXPECT_GT(window_run::ShareWhere(picture, upper, [](const engine::Color& c) { return std::min({c.r, c.g, c.b}) > 0.5f; }),
              0.03f);
    EXPECT_GT(window_run::ShareWhere(picture, upper, [](const engine::Color& c) { return std::max({c.r, c.g, c.b}) < 0.2f; }),
              0.05f);
    // A part only shown, not sold for money, has a lock: light strokes on its dark badge. A part
    // on sale has its price and no lock.
    const auto* part = b.object->GetComponent<UIModificationPartPrefab>();
    ASSERT_NE(part, nullptr);
    const bool onSale = part->PricePartText->gameObject().activeInHierarchy() && !part->PricePartText->text.empty();
    for (engine::Transform* child : b.object->transform().Children()) {
      if (child->gameObject().name != "Info" || !child->gameObject().activeInHierarchy()) continue;
      const app::InterfaceBox* info = layout.Find(child->gameObject());
      ASSERT_NE(info, nullptr);
      int padlocks = 0;
      for (const auto& item : window->LastFrame().overlay) {
        const auto* t = std::get_if<render::Text2D>(&item);
        padlocks += t && t->icon && t->text == app::theme::Glyph(app::theme::icon::kLock) &&
                    Contains(info->rect, Middle(t->rect));
      }
      EXPECT_EQ(padlocks, onSale ? 0 : 1);
      if (onSale) {
        ++onSaleTiles;
        continue;
      }
      const float light = window_run::ShareWhere(picture, info->rect, [](const engine::Color& c) { return c.r > 0.8f; });
      EXPECT_GT(light, 0.02f);
      EXPECT_LT(light, 0.7f);
      ++locks;
    }
  }
  EXPECT_GE(tiles, 4);
  EXPECT_GE(locks, 1);
  EXPECT_GE(onSaleTiles, 1);
  // The prices of parts for sale, readable on their tiles, their thousands apart.
  int prices = 0, grouped = 0;
  for (const auto& item : window->LastFrame().overlay) {
    const auto* t = std::get_if<render::Text2D>(&item);
    if (!t || t->text.empty() || t->text.find_first_not_of("0123456789,") != std::string::npos) continue;
    if (t->rect.x + t->rect.width > t->clip.x + t->clip.width || t->clip.width < 0) continue;
    ExpectLetters(picture, *t);
    ++prices;
    grouped += t->text.find(',') != std::string::npos;
  }
  EXPECT_GE(prices, 3);
  EXPECT_GE(grouped, 3);

  // The wheels' camera frames the whole car in the window, above the tiles and their count and
  // clear of the wheel colours at its side.
  const GarageManager& garage = *GarageManager::Instance;
  engine::GameObject* car = garage.VehicleDataList.at(static_cast<size_t>(garage.VehicleIndex)).VehiclePrefab.get();
  ASSERT_NE(car, nullptr);
  const render::Scene3D* shown = nullptr;
  for (const render::Scene3D& scene : window->LastFrame().scenes) {
    if (scene.target.empty()) shown = &scene;
  }
  ASSERT_NE(shown, nullptr);
  const render::View& view = shown->view;
  render::Matrix4 projection = render::Matrix4::Perspective(view.fieldOfView, static_cast<float>(kWidth) / kHeight,
                                                            view.nearClip, view.farClip);
  projection.at(0, 2) += view.shiftX;
  projection.at(1, 2) += view.shiftY;
  const render::Matrix4 toClip = projection * render::Matrix4::View(view.position, view.rotation);
  float tilesTop = kHeight, swatchesLeft = kWidth;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "PartsListScrollView" || b.object->name == "TotalPartHaveText") tilesTop = std::min(tilesTop, b.rect.y);
    if (b.object->name.rfind("WheelColor_", 0) == 0) swatchesLeft = std::min(swatchesLeft, b.rect.x);
  }
  ASSERT_LT(tilesTop, kHeight * 0.9f);
  ASSERT_LT(swatchesLeft, kWidth * 0.9f) << "the wheel colours show";
  int corners = 0;
  for (physics::BoxCollider* box : car->GetComponentsInChildren<physics::BoxCollider>()) {
    if (box->isTrigger) continue;
    const engine::Vector3 half = box->size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 local = box->center + engine::Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                                  corner & 4 ? half.z : -half.z};
      const engine::Vector3 clip = toClip.TransformPoint(box->transform().TransformPoint(local));
      const float x = (clip.x + 1) / 2 * kWidth, y = (1 - clip.y) / 2 * kHeight;
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_GT(x, 0);
      EXPECT_GT(y, 0);
      EXPECT_LT(x, swatchesLeft);
      EXPECT_LT(y, tilesTop);
      ++corners;
    }
  }
  EXPECT_GE(corners, 8);
}

TEST_F(WindowInterfacePictureTest, ThePartsStockEntryIsNamedAndTickedOnlyWhileNoPartOfItsKindIsFitted) {
  OpenParts();
  const std::string word = LanguageManager::Instance->StockPartText, tick = app::theme::Glyph(app::theme::icon::kCheck);
  ASSERT_FALSE(word.empty());
  // The panel opens on the spoilers, none fitted; then the wheels, where the car has its own.
  for (const bool fitted : {true, false}) {
    SCOPED_TRACE(fitted ? "spoilers" : "wheels");
    if (!fitted) {
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "WheelsElement"));
      game.RunFor(2);
    }
    // The window scrolls the row to its fitted entry over a few frames.
    for (int frame = 0; frame < 30; ++frame) {
      window->Draw();
      window->AfterFrame();
      game.RunFor(1.0f / 30);
    }
    Shoot(fitted ? "parts-stock-fitted.png" : "parts-stock.png");
    const app::InterfaceLayout layout = Layout();
    const app::InterfaceBox* tile = nullptr;
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == (fitted ? "Spoiler_default" : "Wheel_default") && b.object->activeInHierarchy()) tile = &b;
    }
    ASSERT_NE(tile, nullptr);
    auto inTile = [&tile](const render::Text2D& t) {
      return Contains(tile->rect, {t.rect.x, t.rect.y}) && Contains(tile->rect, {t.rect.x + t.rect.width, t.rect.y + t.rect.height});
    };
    const auto names = TextItems(word);
    const auto named = std::find_if(names.begin(), names.end(), inTile);
    if (fitted) {
      ASSERT_NE(named, names.end()) << "the chosen stock entry has no name";
      EXPECT_GE(named->fontSize, 16.0f) << "under the body's size";
    }
    int ticks = 0;
    for (const render::Text2D& t : TextItems(tick)) ticks += t.icon && inTile(t);
    EXPECT_EQ(ticks, fitted ? 1 : 0);
  }
}

TEST_F(WindowInterfacePictureTest, ThePartsCategoriesAreARowOfChipsTheMouseReaches) {
  for (const char* press : {"GarageButton", "CustomizeButton", "PartsButton"}) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press)) << press;
    game.RunFor(2);
  }
  const char* const names[] = {"NeonElement", "WheelsElement", "RoofsElement", "SpoilersElement"};
  auto chips = [&names](const app::InterfaceLayout& layout) {
    std::vector<const app::InterfaceBox*> out;
    for (const char* name : names) {
      for (const app::InterfaceBox& b : layout.boxes()) {
        if (b.object->name == name) out.push_back(&b);
      }
    }
    return out;
  };
  {
    const app::InterfaceLayout layout = Layout();
    const auto row = chips(layout);
    ASSERT_EQ(row.size(), 4u);
    for (size_t i = 0; i < row.size(); ++i) {
      SCOPED_TRACE(names[i]);
      // Side by side along the top, each one whole and the same size, whatever its scroll.
      EXPECT_NEAR(row[i]->rect.y, row[0]->rect.y, 0.5f);
      EXPECT_NEAR(row[i]->rect.width, row[0]->rect.width, 0.5f);
      EXPECT_LT(row[i]->rect.y + row[i]->rect.height, kHeight * 0.25f);
      if (i > 0) {
        EXPECT_GE(row[i]->rect.x, row[i - 1]->rect.x + row[i - 1]->rect.width);
      }
      EXPECT_EQ(layout.WidgetAt(Middle(row[i]->rect).x, Middle(row[i]->rect).y), row[i]);
      // Only the game's current category is marked: the spoilers when the panel opens.
      EXPECT_EQ(app::IsCurrentChip(*row[i]->object), i == 3);
    }
  }
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "WheelsElement"));
  game.RunFor(2);
  Shoot("parts-chips.png");
  const app::InterfaceLayout layout = Layout();
  const auto row = chips(layout);
  ASSERT_EQ(row.size(), 4u);
  EXPECT_TRUE(app::IsCurrentChip(*row[1]->object));
  EXPECT_FALSE(app::IsCurrentChip(*row[3]->object));
  // A wheel that is not sold for money says so on its tile, where its price would stand.
  const auto reasons = TextItems(LanguageManager::Instance->PreviewOnlyText);
  ASSERT_FALSE(reasons.empty());
  EXPECT_GT(reasons.front().rect.y, kHeight / 2.0f);
}

TEST_F(WindowInterfacePictureTest, TheCarShopListScrollsInItsBoxWithMoneyAndGoldPrices) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CarShopButton"));
  game.RunFor(3);
  const window_run::Picture picture = Shoot("car-shop.png");
  ASSERT_EQ(picture.width, kWidth);

  const app::InterfaceLayout layout = Layout();
  const app::InterfaceBox* list = nullptr;
  const app::InterfaceBox* bar = nullptr;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "VehicleListsParent") list = &b;
    if (b.object->name == "Bottom") bar = &b;
  }
  ASSERT_TRUE(list && bar);
  EXPECT_LE(list->rect.y + list->rect.height, bar->rect.y);
  // Cards shown in the box, their prices drawn; the money's coins in green.
  int cards = 0;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->transform().parent() != &list->object->transform()) continue;
    const engine::Rect shown = layout_faults::Drawn(b);
    if (shown.height < b.rect.height - 1) continue;
    ++cards;
  }
  EXPECT_GE(cards, 4);
  EXPECT_GT(window_run::ShareLike(picture, list->rect, app::theme::Colour(app::theme::Role::Money), 0.1f), 0.002f);
  // Under the list, the bar's own colour, not cards.
  const engine::Rect foot{list->rect.x, bar->rect.y + bar->rect.height * 0.6f, list->rect.width, bar->rect.height * 0.3f};
  const engine::Color card = picture.At(static_cast<int>(Middle(list->rect).x), static_cast<int>(list->rect.y + 20));
  EXPECT_LT(window_run::ShareLike(picture, foot, card, 0.05f), 0.5f);
}

}  // namespace

namespace {

// The room browser's list reads as a table: the heads of its columns in one row above it and,
// with no room in it, a card that says so.
TEST_F(WindowInterfacePictureTest, TheRoomBrowserHeadsItsColumnsAndSaysWhenItHasNoRooms) {
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPhotonShowRoom);
  game.RunFor(1.5f);
  const window_run::Picture picture = Shoot("room-browser-empty.png");
  const LanguageManager& texts = *LanguageManager::Instance;
  const std::vector<render::Text2D> empty = TextItems(texts.RoomListEmptyText);
  ASSERT_EQ(empty.size(), 1u);
  ExpectLetters(picture, empty.front());
  std::optional<float> row;
  float lastRight = 0;  // each head's letters start right of the one before
  for (const std::string& head : {texts.RoomText, texts.MapText, texts.ModeText, texts.PlayerCountText}) {
    SCOPED_TRACE(head);
    const std::vector<render::Text2D> shown = TextItems(head);
    ASSERT_EQ(shown.size(), 1u);
    const render::Text2D& t = shown.front();
    const float y = Middle(t.rect).y;
    if (!row) row = y;
    EXPECT_NEAR(y, *row, 1);
    EXPECT_LT(y, empty.front().rect.y);
    const float width = std::min(app::MeasureText(t.text, t.fontSize, 0).x, t.rect.width);
    const float left = t.align == render::TextAlign::Left     ? t.rect.x
                       : t.align == render::TextAlign::Right ? t.rect.x + t.rect.width - width
                                                             : t.rect.x + (t.rect.width - width) / 2;
    EXPECT_GT(left, lastRight + 4);
    lastRight = left + width;
  }
}

}  // namespace

namespace {

// The loading bar part way: its fill stands out from its empty track, brighter than it.
TEST_F(WindowInterfacePictureTest, TheLoadingBarsFillStandsOutFromItsTrack) {
  ASSERT_TRUE(UILoading::Instance && UILoading::Instance->LoadingSliderBG);
  UILoading::Instance->LoadingActive();
  UILoading::Instance->TargetSliderValue = 0.47f;
  game.RunFor(2);
  const float filled = UILoading::Instance->LoadingSliderBG->fillAmount();
  ASSERT_GT(filled, 0.2f);
  ASSERT_LT(filled, 0.8f);
  const window_run::Picture picture = Shoot("loading-bar.png");
  const app::InterfaceLayout layout = Layout();
  const app::InterfaceBox* bar = layout.Find(UILoading::Instance->LoadingSliderBG->gameObject());
  ASSERT_NE(bar, nullptr);
  const engine::Rect& r = bar->rect;
  const int y = static_cast<int>(r.y + r.height / 2);
  const engine::Color fill = picture.At(static_cast<int>(r.x + r.width * filled * 0.5f), y);
  const engine::Color track = picture.At(static_cast<int>(r.x + r.width * (filled + 1) * 0.5f), y);
  auto luminance = [](const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  EXPECT_GT(window_run::ColourDistance(fill, track), 0.3f);
  EXPECT_GT(luminance(fill), luminance(track) + 0.15f);
}

}  // namespace

namespace {

// A list of tiles stands on a solid panel of its own and is cut at the panel's edge: every
// tile's clip lies inside the panel, and the panel's empty part under the tiles shows its face
// alone, not the room or the car behind it.
void ExpectListOnSolidPanel(const window_run::Picture& picture, const render::Frame& frame,
                            const app::InterfaceLayout& layout, const std::string& listName) {
  SCOPED_TRACE(listName);
  const app::InterfaceBox* list = nullptr;
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name == listName) list = &b;
  }
  ASSERT_NE(list, nullptr);
  const engine::Rect panel = app::ListPanel(*list);
  // Its face drawn whole, none of it see-through.
  bool face = false;
  for (const auto& item : frame.overlay) {
    const auto* q = std::get_if<render::Quad2D>(&item);
    face = face || (q && q->softness == 0 && std::fabs(q->rect.x - panel.x) < 0.5f && std::fabs(q->rect.y - panel.y) < 0.5f &&
                    std::fabs(q->rect.width - panel.width) < 0.5f && q->colour.a > 0.999f);
  }
  EXPECT_TRUE(face) << "no solid face under the list";
  EXPECT_GE(panel.x, 0);
  EXPECT_LE(panel.x + panel.width, static_cast<float>(picture.width));
  float lowest = 0;
  int tiles = 0;
  for (const app::InterfaceBox& b : layout.boxes()) {
    const engine::Transform* parent = b.object->transform().parent();
    bool under = false;
    for (const engine::Transform* t = parent; t && !under; t = t->parent()) under = &t->gameObject() == list->object;
    if (!under || !b.object->GetComponent<ui::Button>()) continue;
    ++tiles;
    ASSERT_GE(b.clip.width, 0) << b.object->name << " is not clipped";
    EXPECT_GE(b.clip.x, panel.x - 0.5f);
    EXPECT_GE(b.clip.y, panel.y - 0.5f);
    EXPECT_LE(b.clip.x + b.clip.width, panel.x + panel.width + 0.5f);
    EXPECT_LE(b.clip.y + b.clip.height, panel.y + panel.height + 0.5f);
    lowest = std::max(lowest, std::min(b.rect.y + b.rect.height, b.clip.y + b.clip.height));
  }
  EXPECT_GT(tiles, 1);
  engine::Color colour = app::theme::Colour(app::theme::Role::Panel);
  colour.a = 1;
  // Along the panel's foot, under the tiles and clear of their shadows.
  const float foot = panel.y + panel.height;
  ASSERT_GT(foot - lowest, 10) << "no room under the tiles";
  const engine::Rect empty{panel.x + 16, std::max(lowest + 10, foot - 5), panel.width - 32, 3};
  EXPECT_GT(window_run::ShareLike(picture, empty, colour, 0.025f), 0.97f);
}

}  // namespace

TEST_F(WindowInterfacePictureTest, TheDecalListAndThePartsRowStandOnSolidPanelsAndAreCutAtTheirEdges) {
  ASSERT_NO_FATAL_FAILURE(OpenParts());
  // The wheels: more of them than the window shows at once.
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "WheelsElement"));
  game.RunFor(2);
  window_run::Picture picture = Shoot("parts-row-panel.png");
  ExpectListOnSolidPanel(picture, window->LastFrame(), Layout(), "PartsListScrollView");

  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "BackButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "WrapButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Popup(), "AcceptButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "DoneButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "OpenDecalListButton"));
  game.RunFor(2);
  picture = Shoot("decal-list-panel.png");
  const app::InterfaceLayout layout = Layout();
  ExpectListOnSolidPanel(picture, window->LastFrame(), layout, "ContentDecalList");
  // A column at the right, the car clear at its left; its close button at the panel's top right
  // and the screen's back button not drawn beside it.
  const auto box = [&layout](std::string_view name) {
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == name) return &b;
    }
    return static_cast<const app::InterfaceBox*>(nullptr);
  };
  const app::InterfaceBox* list = box("ContentDecalList");
  const app::InterfaceBox* close = box("CloseDecalListButton");
  const app::InterfaceBox* back = box("BackButton");
  ASSERT_TRUE(list && close && back);
  const engine::Rect panel = app::ListPanel(*list);
  EXPECT_GT(panel.x, kWidth * 0.45f);
  const engine::Vector2 corner = Middle(close->rect);
  EXPECT_TRUE(Contains(panel, corner));
  EXPECT_GT(corner.x, panel.x + panel.width * 0.8f);
  EXPECT_LT(corner.y, list->rect.y);
  const auto drawnIn = [this](const engine::Rect& r) {
    int n = 0;
    for (const auto& item : window->LastFrame().overlay) {
      if (const auto* q = std::get_if<render::Quad2D>(&item)) n += Contains(r, Middle(q->rect)) && q->colour.a > 0.05f;
      if (const auto* t = std::get_if<render::Text2D>(&item)) n += Contains(r, Middle(t->rect));
    }
    return n;
  };
  EXPECT_EQ(drawnIn(back->rect), 0) << "the back button is drawn beside the list's close";
  // The category shown is the one tab ringed: a glow round it, none round the others.
  const auto* wrap = menu_start::Screen()->GetComponent<UIModificationWrap>();
  ASSERT_NE(wrap, nullptr);
  int tabs = 0;
  for (const app::InterfaceBox& b : layout.boxes()) {
    const auto* tab = b.object->GetComponent<UIModificationWrap_DecalCategoryButtonPrefab>();
    if (!tab) continue;
    ++tabs;
    int rings = 0;
    for (const auto& item : window->LastFrame().overlay) {
      const auto* q = std::get_if<render::Quad2D>(&item);
      rings += q && q->borderWidth >= 2 && q->rect.width > b.rect.width && q->rect.width < b.rect.width * 1.3f &&
               Contains(q->rect, Middle(b.rect)) &&
               window_run::ColourDistance(q->border, app::theme::Colour(app::theme::Role::Glow)) < 0.05f;
    }
    EXPECT_EQ(rings, static_cast<int>(tab->modificationDecalCategory) == wrap->UIDecalCategoryIndex ? 1 : 0) << b.object->name;
  }
  EXPECT_EQ(tabs, 5);
}

// A neon's tile is a tile like the others: its colour is the light drawn on it, not the tile.
TEST_F(WindowInterfacePictureTest, ANeonTileIsAPlainTileWithItsLightOnIt) {
  ASSERT_NO_FATAL_FAILURE(OpenParts());
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "NeonElement"));
  game.RunFor(2);
  const window_run::Picture picture = Shoot("parts-neons.png");
  const app::InterfaceLayout layout = Layout();
  int tiles = 0;
  for (const app::InterfaceBox& b : layout.boxes()) {
    const auto* part = b.object->GetComponent<UIModificationPartPrefab>();
    if (!part || b.object->name.rfind("Neon_Neon", 0) != 0 || layout_faults::Drawn(b).width < b.rect.width - 1) continue;
    SCOPED_TRACE(b.object->name);
    ++tiles;
    const engine::Color neon = part->PartBG->color;
    EXPECT_GT(window_run::ShareLike(picture, b.rect, app::theme::Colour(app::theme::Role::Card), 0.08f), 0.3f);
    EXPECT_LT(window_run::ShareLike(picture, b.rect, neon, 0.1f), 0.2f);
    // Its light: a tube of the neon's colour, paler at its core, in the tile's upper part.
    const engine::Rect upper{b.rect.x, b.rect.y, b.rect.width, b.rect.height * 0.65f};
    EXPECT_GT(window_run::ShareWhere(picture, upper, [&neon](const engine::Color& c) {
      return window_run::ColourDistance(c, neon) < 0.25f;
    }), 0.01f);
  }
  EXPECT_GE(tiles, 4);
}

namespace {

// Tuning's sliders fill in the one colour every slider's fill has, not the game's green tint.
TEST_F(WindowInterfacePictureTest, TheTuningSlidersFillInThePrimaryColour) {
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
  game.RunFor(2);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "TuningButton"));
  game.RunFor(2);
  window->Draw();
  const engine::Color primary = app::theme::Colour(app::theme::Role::Primary);
  const engine::Color money = app::theme::Colour(app::theme::Role::Money);
  int fills = 0;
  const app::InterfaceLayout layout = Layout();
  for (const app::InterfaceBox& b : layout.boxes()) {
    if (b.object->name.find("FillBG") == std::string::npos) continue;
    for (const auto& item : window->LastFrame().overlay) {
      const auto* q = std::get_if<render::Quad2D>(&item);
      if (!q || q->fillAmount >= 1 || std::abs(q->rect.x - b.rect.x) > 1 || std::abs(q->rect.y - b.rect.y) > 1) continue;
      ++fills;
      EXPECT_LT(window_run::ColourDistance({q->colour.r, q->colour.g, q->colour.b, 1}, primary), 0.05f) << b.object->name;
      EXPECT_GT(window_run::ColourDistance({q->colour.r, q->colour.g, q->colour.b, 1}, money), 0.2f) << b.object->name;
    }
  }
  EXPECT_GE(fills, 4);
}

}  // namespace
