/*
 * Builds small canvases, and later the game's own first screens, and checks the boxes and draw
 * items that the interface's draw list makes from them. A test places objects in a world without a
 * window, then asks Layout for their rectangles or Build for the quads and texts at a given size.
 * Most expectations are worked out by hand from a 1920 x 1080 canvas, so a 960 x 540 window halves
 * positions, sizes and fonts. The helpers return pointers into the built items, which must stay
 * alive and unchanged while they are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "driving/HudNavigationSystemController.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/paint/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::GameObject;
using engine::Rect;

// The texts drawn, without the shadows drawn just before light ones and without icons.
std::vector<const render::Text2D*> Texts(const std::vector<render::Item2D>& items) {
  std::vector<const render::Text2D*> out;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto* t = std::get_if<render::Text2D>(&items[i]);
    if (!t || t->icon) continue;
    // A shadow is known by the item after it being a text with the same string: of "GO" followed
    // by "GO" the second is kept. Two separate labels with equal words drawn back to back would
    // merge into one, so the tests give neighbouring labels different words.
    const auto* next = i + 1 < items.size() ? std::get_if<render::Text2D>(&items[i + 1]) : nullptr;
    if (next && next->text == t->text) continue;
    out.push_back(t);
  }
  return out;
}

// Keeps the drawing order, which the tests rely on when they take the front or back quad. The
// pointers go stale once items is built again.
std::vector<const render::Quad2D*> Quads(const std::vector<render::Item2D>& items) {
  std::vector<const render::Quad2D*> out;
  for (const auto& i : items) {
    if (const auto* q = std::get_if<render::Quad2D>(&i)) out.push_back(q);
  }
  return out;
}

// A hundredth of a pixel absorbs floating-point error but no real shift.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// A canvas designed for 1920 x 1080 with one screen on it.
struct CanvasTest : ::testing::Test {
  // The world comes first because the members below are created from it in their initialisers;
  // moving it down would use it before it exists.
  testing_support::HeadlessWorld h;
  GameObject& canvas = h.world().CreateObject("Canvas");
  GameObject& screen = h.world().CreateObject("Screen", &canvas.transform());
  ui::CanvasScaler& scaler = canvas.AddComponent<ui::CanvasScaler>();
  // The lambda reads screen through this at the time it is called, so objects a test adds to the
  // screen afterwards are still drawn. The popup and overlay sources are left empty.
  app::InterfaceDrawList list{[this] { return std::vector<GameObject*>{&screen}; }, {}, {}};

  CanvasTest() { canvas.AddComponent<ui::Canvas>(); }

  // Adds a child whose position is measured from the parent's centre, with y upwards, unless the
  // test changes its anchors. Size is in canvas units, not window pixels.
  GameObject& Box(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    GameObject& o = h.world().CreateObject(name, &parent.transform());
    o.transform().localPosition = {at.x, at.y, 0};
    o.AddComponent<ui::RectTransform>().sizeDelta = size;
    return o;
  }
  // Lays everything out afresh, so changes made since the last call are seen. An object without a
  // box gives a size of -1, which no expected rectangle matches.
  Rect RectOf(const GameObject& o, int width, int height) const {
    const app::InterfaceLayout layout = list.Layout(width, height);
    const app::InterfaceBox* b = layout.Find(o);
    return b ? b->rect : Rect{0, 0, -1, -1};
  }
};

TEST_F(CanvasTest, TheScalerFitsTheReferenceResolutionToTheWindow) {
  GameObject& box = Box(screen, "Box", {300, 200}, {200, 100});
  // match weighs the two ratios: 0 follows the width, 1 the height. At 3840 x 1080 these are 2 and
  // 1, and halfway gives their geometric mean, the square root of 2, not 1.5.
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, 0, 1},   {960, 540, 0, 0.5f}, {3840, 1080, 0, 2},
      {3840, 1080, 1, 1},   {3840, 1080, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    scaler.matchWidthOrHeight = c.match;
    // The canvas's centre is the window's; y grows upwards on the canvas, downwards in the window.
    const float s = c.scale;
    // The box's left edge is 300 - 100 = 200 right of the centre and its top 200 + 50 = 250 above
    // it. At 960 x 540 the scale is 0.5, which gives x 580, y 145 and a size of 100 x 50.
    ExpectRect(RectOf(box, c.width, c.height),
               {c.width / 2.0f + 200 * s, c.height / 2.0f - 250 * s, 200 * s, 100 * s});
  }
}

// A password field draws stars for what it holds and for what is being typed into it.
TEST_F(CanvasTest, AMaskedFieldDrawsStarsTypedAndWhileTyping) {
  GameObject& object = Box(screen, "PasswordInputField", {0, 0}, {400, 60});
  auto& field = object.AddComponent<ui::InputField>();
  field.masked = true;
  GameObject& shown = Box(object, "Text", {0, 0}, {400, 60});
  field.textComponent = &shown.AddComponent<ui::Text>();
  field.SetText("sesame");
  const auto drawn = [&] {
    std::vector<render::Item2D> items;
    list.Build(960, 540, items);
    std::string out;
    // The bar after each text keeps two texts from reading as one run of stars.
    for (const auto* t : Texts(items)) out += t->text + "|";
    return out;
  };
  EXPECT_EQ(drawn(), "******|");
  // What is being typed replaces the held text on the screen: four stars for "open", not the six
  // for "sesame". The field's own text is not set here.
  list.SetEditing(&object, "open");
  EXPECT_EQ(drawn(), "****|");
}

TEST_F(CanvasTest, StretchedAnchorsFollowTheParentsBox) {
  GameObject& panel = Box(screen, "Panel", {0, 0}, {400, 200});
  // With the anchors on the parent's opposite corners the size is added to the parent's: 400 - 40
  // = 360 by 200 - 40 = 160, which leaves 20 on each side.
  GameObject& inset = Box(panel, "Inset", {0, 0}, {-40, -40});
  auto& insetRect = *inset.GetComponent<ui::RectTransform>();
  insetRect.anchorMin = {0, 0};
  insetRect.anchorMax = {1, 1};
  // Stretched along the parent's top edge: the width is the parent's plus 0, the height its own
  // 50. The pivot at the top makes it hang down from that edge instead of straddling it.
  GameObject& strip = Box(panel, "Strip", {0, 0}, {0, 50});
  auto& stripRect = *strip.GetComponent<ui::RectTransform>();
  stripRect.anchorMin = {0, 1};
  stripRect.anchorMax = {1, 1};
  stripRect.pivot = {0.5f, 1};
  // Anchored by its lower left corner to the parent's. Measured downwards from the panel's top,
  // its own top is at 200 - 10 - 20 = 170.
  GameObject& corner = Box(panel, "Corner", {10, 10}, {20, 20});
  auto& cornerRect = *corner.GetComponent<ui::RectTransform>();
  cornerRect.anchorMin = cornerRect.anchorMax = {0, 0};
  cornerRect.pivot = {0, 0};
  for (int width : {1920, 960}) {
    SCOPED_TRACE(width);
    const float s = width / 1920.0f;
    // The window is 16:9, so width * 9 / 32 is half its height: 540 for 1920 and 270 for 960.
    const float left = width / 2.0f - 200 * s, top = width * 9 / 32.0f - 100 * s;
    ExpectRect(RectOf(panel, width, width * 9 / 16), {left, top, 400 * s, 200 * s});
    ExpectRect(RectOf(inset, width, width * 9 / 16), {left + 20 * s, top + 20 * s, 360 * s, 160 * s});
    ExpectRect(RectOf(strip, width, width * 9 / 16), {left, top, 400 * s, 50 * s});
    ExpectRect(RectOf(corner, width, width * 9 / 16), {left + 10 * s, top + 170 * s, 20 * s, 20 * s});
  }
}

TEST_F(CanvasTest, ImagesAndTextsCarryTheirLook) {
  // The group's alpha multiplies into what lies under it: the image's 0.8 becomes 0.4 and the
  // opaque text's 1 becomes 0.5.
  auto& group = screen.AddComponent<ui::CanvasGroup>();
  group.alpha = 0.5f;
  GameObject& picture = Box(screen, "Picture", {0, 0}, {100, 100});
  auto& image = picture.AddComponent<ui::Image>();
  image.color = {1, 0, 0, 0.8f};
  image.SetFillAmount(0.25f);
  // Two pixels of three bytes each. Having pixels is what makes the draw list pass the texture on;
  // the one named Logo below has a size but no pixels.
  auto painted = std::make_shared<paint::Texture>("Decal", 2, 1);
  painted->pixels = {255, 0, 0, 0, 255, 0};
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "Decal";
  sprite->texture = painted;
  image.sprite = sprite;
  GameObject& named = Box(screen, "Named", {300, 0}, {100, 100});
  auto unpainted = std::make_shared<engine::Sprite>();
  unpainted->name = "Logo";
  unpainted->texture = std::make_shared<paint::Texture>("Logo", 64, 64);
  named.AddComponent<ui::Image>().sprite = unpainted;
  GameObject& label = Box(screen, "Label", {0, -300}, {400, 60});
  auto& text = label.AddComponent<ui::Text>();
  text.text = "<b><color=#00FF00>GO</color></b>";
  text.fontSize = 40;

  std::vector<render::Item2D> items;
  list.Build(960, 540, items);
  const render::Quad2D* filled = nullptr;
  const render::Quad2D* plain = nullptr;
  for (const auto* q : Quads(items)) {
    if (q->texture) filled = q;
    // In the 960 x 540 window the named picture starts at 480 + 150 - 25 = 605, while the first
    // picture starts at 455, left of the middle, so the position tells them apart.
    if (q->rect.x > 480 && q->colour.a > 0) plain = q;
  }
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->texture, painted);
  EXPECT_FLOAT_EQ(filled->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(filled->colour.a, 0.4f);  // the image's own alpha times the group's
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->texture, nullptr);  // a picture without pixels: its colour alone

  const auto texts = Texts(items);
  ASSERT_EQ(texts.size(), 1u);
  // Tags around the whole text turn into the text's own bold flag and colour, and do not appear in
  // the drawn string.
  EXPECT_EQ(texts[0]->text, "GO");
  EXPECT_TRUE(texts[0]->bold);
  EXPECT_FLOAT_EQ(texts[0]->colour.g, 1);
  EXPECT_FLOAT_EQ(texts[0]->colour.r, 0);
  EXPECT_FLOAT_EQ(texts[0]->colour.a, 0.5f);
  EXPECT_FLOAT_EQ(texts[0]->fontSize, 20);
  // The label's 400 x 60 halves to 200 x 30. Its centre is 300 canvas units below the middle, so
  // at y 270 + 150 = 420, which puts its top at 405.
  ExpectRect(texts[0]->rect, {380, 405, 200, 30});
}

TEST_F(CanvasTest, AColourTagOnOneWordDrawsItInItsColourAndTheRestInTheTexts) {
  auto& text = Box(screen, "Status", {0, 0}, {800, 60}).AddComponent<ui::Text>();
  text.text = "NETWORK STATUS = <color=red>NOT CONNECTED</color> <b>now</b>";
  text.color = {1, 1, 1, 0.8f};

  std::vector<render::Item2D> items;
  list.Build(960, 540, items);
  const auto texts = Texts(items);
  ASSERT_EQ(texts.size(), 1u);
  const render::Text2D& t = *texts[0];
  EXPECT_EQ(t.text, "NETWORK STATUS = NOT CONNECTED now");
  EXPECT_FLOAT_EQ(t.colour.a, 0.8f);
  // Four runs: the plain beginning, the red words, the space between the two tags and the bold
  // word. The space is a run because its look differs from both neighbours.
  ASSERT_EQ(t.runs.size(), 4u);
  EXPECT_EQ(t.runs[0].text, "NETWORK STATUS = ");
  EXPECT_FALSE(t.runs[0].colour) << "the text's own colour";
  EXPECT_EQ(t.runs[1].text, "NOT CONNECTED");
  // The run has the tag's colour with its own alpha of 1; the text's 0.8 stays on the text.
  EXPECT_EQ(t.runs[1].colour, (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(t.runs[2].colour);
  EXPECT_TRUE(t.runs[3].bold);
  EXPECT_FALSE(t.bold);

  // Over the 3D view it lies on a dark, see-through backing of its own, under its middle.
  const render::Quad2D* backing = nullptr;
  // Stops at the first text, shadow or not, so backing ends up as the last quad drawn under it.
  for (const auto& item : items) {
    if (std::holds_alternative<render::Text2D>(item)) break;
    if (const auto* q = std::get_if<render::Quad2D>(&item)) backing = q;
  }
  ASSERT_NE(backing, nullptr);
  EXPECT_GT(backing->colour.a, 0.5f);
  EXPECT_LT(backing->colour.a, 0.8f);
  // The three channels are added up, so a strong tint fails just as a light backing would.
  EXPECT_LT(backing->colour.r + backing->colour.g + backing->colour.b, 0.5f);
  const float cx = t.rect.x + t.rect.width / 2, cy = t.rect.y + t.rect.height / 2;
  EXPECT_TRUE(cx > backing->rect.x && cx < backing->rect.x + backing->rect.width && cy > backing->rect.y &&
              cy < backing->rect.y + backing->rect.height);
}

TEST_F(CanvasTest, ATextSitsWhereItsAlignmentPutsItInItsSizeTagsAndTabularFigures) {
  // The three labels stand 200 units apart so that their backings cannot be mistaken for one
  // another.
  auto& score = Box(screen, "Score", {0, 200}, {800, 60}).AddComponent<ui::Text>();
  score.text = "SCORE <size=40>1,300</size>";
  score.fontSize = 28;
  score.alignment = ui::TextAnchor::MiddleRight;
  auto& title = Box(screen, "Title", {0, 0}, {800, 120}).AddComponent<ui::Text>();
  title.text = "<size=60>GO</size>";
  title.alignment = ui::TextAnchor::UpperLeft;
  // A figure set to the right keeps its coin after it inside its box.
  auto& total = Box(screen, "TotalCreditsCountText", {0, -200}, {300, 60}).AddComponent<ui::Text>();
  total.text = "1,300";
  total.fontSize = 40;
  total.alignment = ui::TextAnchor::MiddleRight;

  std::vector<render::Item2D> items;
  list.Build(960, 540, items);
  // Filled by their words after the tags are removed. The plain "1,300" and the "SCORE 1,300"
  // differ as whole strings, so neither takes the other's place.
  const render::Text2D* shown[3] = {};
  for (const render::Text2D* t : Texts(items)) {
    if (t->text == "SCORE 1,300") shown[0] = t;
    if (t->text == "GO") shown[1] = t;
    if (t->text == "1,300") shown[2] = t;
  }
  for (const render::Text2D* t : shown) ASSERT_NE(t, nullptr);
  EXPECT_EQ(shown[0]->align, render::TextAlign::Right);
  EXPECT_EQ(shown[0]->verticalAlign, render::TextVerticalAlign::Middle);
  ASSERT_EQ(shown[0]->runs.size(), 2u);
  EXPECT_FLOAT_EQ(shown[0]->runs[0].size, 0) << "the text's own size";
  // The tag's 40 is halved with the canvas. A run's size of 0 means it has none of its own and
  // takes the text's.
  EXPECT_FLOAT_EQ(shown[0]->runs[1].size, 20) << "the tag's, scaled with the canvas";
  EXPECT_TRUE(shown[0]->tabularFigures);
  // Over the 3D view its backing sits at the right with it, not in the middle of its box.
  const render::Quad2D* backing = nullptr;
  // The last quad before the score's first text, which may be its shadow, so quads of the other
  // labels drawn later are not picked up.
  for (const auto& item : items) {
    if (const auto* t = std::get_if<render::Text2D>(&item); t && t->text == shown[0]->text) break;
    if (const auto* q = std::get_if<render::Quad2D>(&item)) backing = q;
  }
  ASSERT_NE(backing, nullptr);
  EXPECT_GT(backing->rect.x, shown[0]->rect.x + shown[0]->rect.width / 2);
  EXPECT_NEAR(backing->rect.x + backing->rect.width, shown[0]->rect.x + shown[0]->rect.width, 6);

  EXPECT_TRUE(shown[1]->runs.empty()) << "a size over the whole text is the text's size";
  // The tag's 60 takes the place of the label's font size and is halved to 30.
  EXPECT_FLOAT_EQ(shown[1]->fontSize, 30);
  EXPECT_EQ(shown[1]->align, render::TextAlign::Left);
  EXPECT_EQ(shown[1]->verticalAlign, render::TextVerticalAlign::Top);

  const Rect box = RectOf(total.gameObject(), 960, 540);
  const float right = shown[2]->rect.x + shown[2]->rect.width;
  // The box is 150 wide here and ends at 555. The figure's font is 20 px and one and a half times
  // that is kept free, so the figure ends at 525 and the coin gets the 30 px after it.
  EXPECT_NEAR(right, box.x + box.width - 20 * 1.5f, 0.5f) << "room for the coin and a gap after it";
  const engine::Color money = app::theme::Colour(app::theme::Role::Money);
  bool coin = false;
  // Any quad in the money colour between the figure's right end and the box's edge will do; its
  // shape is not tested.
  for (const auto* q : Quads(items)) {
    coin = coin || (q->colour.g == money.g && q->colour.r == money.r && q->rect.x >= right &&
                    q->rect.x + q->rect.width <= box.x + box.width + 0.5f);
  }
  EXPECT_TRUE(coin) << "the coin between the figure and the box's edge";
}

TEST_F(CanvasTest, AButtonShowsWhetherItIsHeldOrDisabled) {
  GameObject& go = Box(screen, "GoButton", {0, 0}, {200, 100});
  go.AddComponent<ui::Image>().color = {0.2f, 0.4f, 0.8f, 1};
  auto& button = go.AddComponent<ui::Button>();
  // Builds again on every call, so it shows the state set just before it.
  auto centre = [&] {
    std::vector<render::Item2D> items;
    list.Build(1920, 1080, items);
    return Quads(items).back()->colour;  // the face, drawn over its frame
  };
  // A blue secondary button in the theme's card colour.
  const engine::Color normal = centre();
  // The image's own blue is not used: the theme picks the face's colour, and this is the value the
  // held and disabled states are compared with.
  EXPECT_EQ(normal, app::theme::Colour(app::theme::Role::Card));
  list.SetPressed(&go);
  EXPECT_LT(centre().b, normal.b);
  // The press is released before the button is disabled, so the last check sees the disabled look
  // on its own.
  list.SetPressed(nullptr);
  button.interactable = false;
  EXPECT_LT(centre().a, normal.a);
}

// A button with no text of its own is named over its face, unless a picture with pixels (a
// decal in the list) shows what it is.
TEST_F(CanvasTest, AButtonWithoutATextShowsItsIconAloneAndAPictureNoCaption) {
  GameObject& plain = Box(screen, "LuckyWheelButton", {-300, 0}, {200, 100});
  plain.AddComponent<ui::Image>();
  plain.AddComponent<ui::Button>();
  // The second button has a text-free picture under it with real pixels, so neither an icon nor a
  // caption is expected for it.
  GameObject& decal = Box(screen, "Decal_Flags_1", {300, 0}, {200, 100});
  decal.AddComponent<ui::Image>();
  decal.AddComponent<ui::Button>();
  auto flag = std::make_shared<paint::Texture>("Flags_1", 1, 1);
  // One pixel of three bytes, enough to count as a picture with pixels.
  flag->pixels = {0, 160, 60};
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = flag;
  Box(decal, "DecalBG", {0, 0}, {180, 80}).AddComponent<ui::Image>().sprite = sprite;

  std::vector<render::Item2D> items;
  list.Build(1920, 1080, items);
  std::vector<std::string> captions;
  for (const auto* t : Texts(items)) captions.push_back(t->text);
  // Never the object's name ("Lucky wheel") as its word: the icon says what it is.
  EXPECT_EQ(captions, std::vector<std::string>{});
  int icons = 0;
  for (const auto& item : items) {
    const auto* t = std::get_if<render::Text2D>(&item);
    if (t && t->icon) {
      ++icons;
      EXPECT_EQ(t->text, std::string(app::theme::IconFor("LuckyWheelButton")));
    }
  }
  // Exactly one: the plain button's. A second would be an icon laid over the decal.
  EXPECT_EQ(icons, 1);
}

// A caption over an icon on a dark frame is written inside the icon, whose colour its ink suits.
TEST_F(CanvasTest, ACaptionOverAnIconOnItsFrameIsWrittenInsideTheIcon) {
  // A button the theme draws no icon for.
  const char* name = "SeatBeltButton";
  // Guards the test's premise. If the theme gained an icon for this name, the caption checked
  // below would no longer be the thing drawn.
  ASSERT_TRUE(app::theme::IconFor(name).empty());
  GameObject& belt = Box(screen, name, {0, 0}, {110, 110});
  belt.AddComponent<ui::Image>().color = {0.09f, 0.12f, 0.24f, 1};
  belt.AddComponent<ui::Button>();
  GameObject& icon = Box(belt, "SafetyBeltIcon", {0, 0}, {76, 76});
  icon.AddComponent<ui::Image>().color = {0, 0.8f, 0, 1};

  std::vector<render::Item2D> items;
  list.Build(1920, 1080, items);
  const auto texts = Texts(items);
  ASSERT_EQ(texts.size(), 1u);
  // The caption comes from the object's name, split at its capitals and without "Button".
  EXPECT_EQ(texts[0]->text, "Seat belt");
  // At 1920 x 1080 the scale is 1, so the icon spans x 922 to 998. The caption has 76 px to fit
  // in, which is why it must be allowed to wrap.
  const Rect inside = RectOf(icon, 1920, 1080), caption = texts[0]->rect;
  EXPECT_GE(caption.x, inside.x);
  EXPECT_LE(caption.x + caption.width, inside.x + inside.width);
  EXPECT_TRUE(texts[0]->wrap);
}

// An avatar without pixels is drawn as a figure rather than named; a card whose only text is a
// price is named by its object, one with a text of its own is not.
TEST_F(CanvasTest, AnAvatarShowsAFigureAndATileShowingOnlyAPriceIsNotNamedByItsObject) {
  // The sprite has a name but no texture, so there is nothing to paint and a figure has to stand
  // in.
  GameObject& avatar = Box(screen, "PlayerAvatarButton", {-500, 0}, {120, 120});
  auto face = std::make_shared<engine::Sprite>();
  face->name = "Avatar_03";
  avatar.AddComponent<ui::Image>().sprite = face;
  avatar.AddComponent<ui::Button>();
  // Makes a button with one label in it. A price differs from another text by the Caption
  // component with its money unit, not by its digits.
  auto card = [&](const std::string& name, float x, const std::string& text, bool price) -> GameObject& {
    GameObject& o = Box(screen, name, {x, 0}, {300, 100});
    o.AddComponent<ui::Image>();
    o.AddComponent<ui::Button>();
    GameObject& label = Box(o, name + "Text", {0, -20}, {280, 40});
    label.AddComponent<ui::Text>().text = text;
    if (price) label.AddComponent<ui::Caption>().unit = "money";
    return o;
  };
  // A skin's tile: its picture and price say what it is; its object's name is no word to show.
  card("Skin_GoldColor1Paint", 0, "15,000", true);
  card("DailyRewardButton", 400, "Day 1", false);

  std::vector<render::Item2D> items;
  list.Build(1920, 1080, items);
  std::vector<std::string> texts;
  for (const auto* t : Texts(items)) texts.push_back(t->text);
  // The exact list, in drawing order: neither card's object name and no word for the avatar may be
  // added to it.
  EXPECT_EQ(texts, (std::vector<std::string>{"15,000", "Day 1"}));

  // The figure: a disc and the head and shoulders on it, in colours of their own.
  const Rect box = RectOf(avatar, 1920, 1080);
  // The avatar's box runs from x 400 to 520 and y 480 to 600. Quads wholly within it are counted,
  // which leaves out a frame or shadow reaching past its edges.
  int inside = 0;
  bool light = false, coloured = false;
  for (const auto* q : Quads(items)) {
    const Rect& r = q->rect;
    if (r.x < box.x || r.y < box.y || r.x + r.width > box.x + box.width || r.y + r.height > box.y + box.height) continue;
    ++inside;
    // Nearly white and narrower than 84 px, 70% of the box: a part of the figure, not the disc
    // behind it.
    light = light || (q->colour.r > 0.9f && q->colour.g > 0.9f && q->colour.b > 0.85f && r.width < box.width * 0.7f);
    // The gap between the strongest and the weakest channel: over 0.3 is a clear hue, while a grey
    // of any brightness gives about 0.
    coloured = coloured || std::max({q->colour.r, q->colour.g, q->colour.b}) -
                                   std::min({q->colour.r, q->colour.g, q->colour.b}) > 0.3f;
  }
  EXPECT_GE(inside, 3);
  EXPECT_TRUE(light);
  EXPECT_TRUE(coloured);
}

TEST_F(CanvasTest, ObjectsWithoutABoxAreLaidOutInCentredRowsAndHiddenOnesLeftOut) {
  // None of these objects has a RectTransform, so the layout has to find their places and sizes
  // itself.
  GameObject& column = h.world().CreateObject("Column", &screen.transform());
  for (const char* word : {"FIRST", "SECOND"}) {
    h.world().CreateObject(word, &column.transform()).AddComponent<ui::Text>().text = word;
  }
  GameObject& gone = h.world().CreateObject("Gone", &column.transform());
  gone.AddComponent<ui::Text>().text = "GONE";
  gone.SetActive(false);
  std::vector<render::Item2D> items;
  list.Build(1920, 1080, items);
  const auto texts = Texts(items);
  ASSERT_EQ(texts.size(), 2u);
  // Side by side, neither over the other, about the window's centre.
  const Rect a = texts[0]->rect, b = texts[1]->rect;
  EXPECT_LE(a.x + a.width, b.x);
  // The left end of the first and the right end of the second average to the window's middle, 1920
  // / 2, so the pair is centred as a whole even though the words differ in width.
  EXPECT_NEAR((a.x + b.x + b.width) / 2, 960, 1);
  EXPECT_NEAR(a.y + a.height / 2, 540, 1);
}

TEST_F(CanvasTest, TurnedAndScaledObjectsShowTheirCurrentTransform) {
  // A wheel without a size of its own, under a label placed on it, turned a quarter.
  GameObject& wheel = h.world().CreateObject("Wheel", &screen.transform());
  // No size is given, so the layout has to work one out from the label 200 units above the wheel's
  // middle. With the wheel's own 60 the label stands 260 above the window's centre.
  wheel.transform().localPosition = {0, 60, 0};
  wheel.AddComponent<ui::Image>();
  GameObject& price = h.world().CreateObject("Price", &wheel.transform());
  price.transform().localPosition = {0, 200, 0};
  price.AddComponent<ui::Text>().text = "500";
  GameObject& badge = Box(screen, "Badge", {-500, 0}, {100, 50});
  badge.AddComponent<ui::Image>();

  auto centreOf = [&](const GameObject& o) {
    const Rect r = RectOf(o, 1920, 1080);
    return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  EXPECT_NEAR(centreOf(price).x, 960, 0.01f);
  EXPECT_NEAR(centreOf(price).y, 540 - 260, 0.01f);
  const Rect under = RectOf(wheel, 1920, 1080);
  EXPECT_LE(under.y, 540 - 260 - 10);  // the picture lies under its label

  wheel.transform().localRotation = engine::Quaternion::Euler(0, 0, 90);
  badge.transform().localScale = {2, 2, 1};
  // A quarter turn takes the label's offset from (0, 200) to (-200, 0). The wheel's own 60 upwards
  // is not turned, so the label ends 200 left and 60 above the window's centre.
  EXPECT_NEAR(centreOf(price).x, 960 - 200, 0.01f);  // turned counter-clockwise about the wheel
  EXPECT_NEAR(centreOf(price).y, 540 - 60, 0.01f);
  // Scaled about its middle at 500 left of the centre: 200 wide, it starts at 960 - 500 - 100, and
  // 100 high, it starts at 540 - 50.
  ExpectRect(RectOf(badge, 1920, 1080), {960 - 600, 540 - 50, 200, 100});
  std::vector<render::Item2D> items;
  list.Build(1920, 1080, items);
  ASSERT_FALSE(Quads(items).empty());
  // The quad keeps an upright rectangle and carries the turn separately. The wheel is the screen's
  // first child with an image, so its quad comes first.
  EXPECT_NEAR(Quads(items).front()->rotationDegrees, 90, 0.01f);
}

TEST_F(CanvasTest, AScreensOwnBackgroundLetsTheWorldShowThroughAndAPopupsCoversIt) {
  screen.AddComponent<ui::Image>().color = {0, 0, 1, 1};
  GameObject& popup = h.world().CreateObject("Popup", &canvas.transform());
  popup.AddComponent<ui::Image>().color = {1, 0, 0, 1};
  // A second list with a popup source, since the fixture's own list has none.
  app::InterfaceDrawList both{[this] { return std::vector<GameObject*>{&screen}; },
                              [&popup] { return std::vector<GameObject*>{&popup}; }, {}};
  std::vector<render::Item2D> items;
  both.Build(1920, 1080, items);
  // The popup's backdrop dims the screen behind it over the whole window; the screen's own
  // blue is not drawn.
  const auto quads = Quads(items);
  // One quad in total: if the screen's background were drawn too, there would be two.
  ASSERT_EQ(quads.size(), 1u);
  ExpectRect(quads[0]->rect, {0, 0, 1920, 1080});
  EXPECT_LT(quads[0]->colour.b, 0.2f);
  EXPECT_GT(quads[0]->colour.a, 0.5f);
  EXPECT_LT(quads[0]->colour.a, 1);
}

TEST_F(CanvasTest, AScrollViewClipsItsContentAtItsScrollPosition) {
  GameObject& view = Box(screen, "List", {0, 0}, {400, 200});
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  GameObject& content = h.world().CreateObject("Content", &view.transform());
  scroll.content = &content;
  // Ten rows of 20 px text are taller than the 200 px view, so there is something to scroll.
  for (int i = 0; i < 10; ++i) {
    GameObject& row = h.world().CreateObject("Row" + std::to_string(i), &content.transform());
    row.AddComponent<ui::Text>().text = "ENTRY NUMBER " + std::to_string(i);
    row.GetComponent<ui::Text>()->fontSize = 20;
  }
  // Kept outside the lambda because the returned pointers refer to it. Each call of texts fills it
  // anew, so pointers from an earlier call must not be used again.
  std::vector<render::Item2D> items;
  auto texts = [&] {
    list.Build(1920, 1080, items);
    return Texts(items);
  };
  const Rect viewRect{760, 440, 400, 200};
  // The clip is the view's box, 400 x 200 about the centre (960, 540), and is expected on the rows
  // scrolled out of sight too.
  for (const auto* t : texts()) ExpectRect(t->clip, viewRect);
  // At the top the first entry shows at the view's top; scrolled to the bottom, the last at its bottom.
  EXPECT_GE(texts().front()->rect.y, viewRect.y);
  EXPECT_LT(texts().front()->rect.y, viewRect.y + 30);
  // 0 is the bottom of the content. The rectangle after this is copied, so it stays valid when the
  // list is built again.
  scroll.SetVerticalNormalizedPosition(0);
  const Rect last = texts().back()->rect;
  EXPECT_LE(last.y + last.height, viewRect.y + viewRect.height + 0.01f);
  EXPECT_GT(last.y + last.height, viewRect.y + viewRect.height - 30);
}

// The button holding the shown text `word` in the layout, or null.
const app::InterfaceBox* ButtonWith(const app::InterfaceLayout& layout, const std::string& word) {
  for (const app::InterfaceBox& b : layout.boxes()) {
    const auto* text = b.object->GetComponent<ui::Text>();
    if (!text || text->text != word) continue;
    // Climbs from the text's parent to the nearest button. A matching text outside any button does
    // not end the search; the next box is tried.
    for (const engine::Transform* t = b.object->transform().parent(); t; t = t->parent()) {
      if (t->gameObject().GetComponent<ui::Button>()) return layout.Find(t->gameObject());
    }
  }
  return nullptr;
}

// The game's own first screens, each text inside the window (or, where its button has no
// room for it, that button's icon) and clear of the others.
struct ScreenTextsTest : ::testing::TestWithParam<bool> {};

TEST_P(ScreenTextsTest, TheFirstScreensShowTheirTextsInsideTheWindow) {
  // The parameter chooses how far the game is run: true goes on past the agreement to the menu,
  // false stops at the first screen with its consent texts.
  testing_support::GameFixture game;
  const bool accepted = GetParam();
  ASSERT_TRUE(accepted ? menu_start::StartAccepted(game) : menu_start::RunToFirstScreen(game));
  const std::vector<std::string> expected =
      accepted ? std::vector<std::string>{"CAREER", "GARAGE", "CAR SHOP", "STORE", "SETTINGS"}
               : std::vector<std::string>{"BEFORE STARTING", "ACCEPT", "PRIVACY POLICY", "USER AGREEMENT",
                                          "LICENSE AGREEMENT"};
  app::InterfaceDrawList list(app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays);
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    std::vector<render::Item2D> items;
    list.Build(width, height, items);
    const auto texts = Texts(items);
    const app::InterfaceLayout layout = list.Layout(width, height);
    for (const std::string& word : expected) {
      const render::Text2D* found = nullptr;
      for (const auto* t : texts) {
        if (t->text == word) found = t;
      }
      // In a small window the word may not be drawn at all. The button that holds it is then
      // looked up in the layout, and the icon within its width, give or take a pixel, takes the
      // word's place in the checks below.
      if (!found) {
        const app::InterfaceBox* button = ButtonWith(layout, word);
        ASSERT_NE(button, nullptr) << word;
        for (const auto& item : items) {
          const auto* t = std::get_if<render::Text2D>(&item);
          if (t && t->icon && t->rect.x >= button->rect.x - 1 && t->rect.x + t->rect.width <= button->rect.x + button->rect.width + 1) {
            found = t;
          }
        }
      }
      ASSERT_NE(found, nullptr) << word;
      EXPECT_GE(found->rect.x, 0) << word;
      EXPECT_GE(found->rect.y, 0) << word;
      EXPECT_LE(found->rect.x + found->rect.width, width) << word;
      EXPECT_LE(found->rect.y + found->rect.height, height) << word;
      EXPECT_GE(found->fontSize, app::kMinTextPixels) << word;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      // j starts after i, so each pair is compared once and no text with itself.
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const Rect a = texts[i]->rect, b = texts[j]->rect;
        // Two boxes are clear of each other when one ends before the other begins in at least one
        // direction; touching edges are allowed.
        const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        EXPECT_TRUE(apart) << texts[i]->text << " over " << texts[j]->text;
      }
    }
  }
}

// Bool() supplies false and true, so the test runs once for the consent screen and once for the
// menu.
INSTANTIATE_TEST_SUITE_P(ConsentAndMenu, ScreenTextsTest, ::testing::Bool());

}  // namespace

namespace {

// The map is told from other quads by the render target it shows, not by its place or colour.
std::vector<const render::Quad2D*> MapQuads(const std::vector<render::Item2D>& items) {
  std::vector<const render::Quad2D*> out;
  for (const render::Quad2D* q : Quads(items)) {
    if (q->renderTarget == "minimap") out.push_back(q);
  }
  return out;
}

TEST_F(CanvasTest, TheHudsMapShowsItsPictureInTheTopLeftCornerWhileItsCanvasIsShown) {
  GameObject& hudObject = h.world().CreateObject("HudNavigationSystem");
  auto& map = hudObject.AddComponent<hud::NavigationSystem>();
  GameObject& hudCanvas = h.world().CreateObject("HUDNavigationCanvas", &hudObject.transform());
  // Hidden before the controller is given the canvas, so the first build starts from a hidden map.
  hudCanvas.SetActive(false);
  hudObject.AddComponent<HudNavigationSystemController>().HUDNavigatioCanvas = &hudCanvas;
  GameObject& car = h.world().CreateObject("Car");
  std::vector<render::Item2D> items;

  list.Build(1280, 720, items);
  EXPECT_TRUE(MapQuads(items).empty()) << "a hidden canvas";
  hudCanvas.SetActive(true);
  list.Build(1280, 720, items);
  EXPECT_TRUE(MapQuads(items).empty()) << "nothing to follow: no picture is drawn";
  // The canvas is already shown at this point, so having a player to follow is the one thing that
  // changes between no map and one.
  map.ChangePlayer(&car);
  list.Build(1280, 720, items);
  const auto shown = MapQuads(items);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_GT(shown[0]->rect.width, 100);
  // Compared exactly: both sides are expected to come from the same figure.
  EXPECT_EQ(shown[0]->rect.width, shown[0]->rect.height);
  // 640 and 360 are half the window each way, so the map's far corner must stay within the top
  // left quarter.
  EXPECT_LT(shown[0]->rect.x + shown[0]->rect.width, 640);
  EXPECT_LT(shown[0]->rect.y + shown[0]->rect.height, 360);
  // Under the interface: drawn before any of the screen's own items.
  EXPECT_EQ(std::get_if<render::Quad2D>(&items[1]), shown[0]);
}

}  // namespace
