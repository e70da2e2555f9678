/*
 * Paints the interface's pictures by code, one function for each kind. Each function makes its own
 * Canvas, lays shapes on it from back to front and returns the finished bytes, so a later call
 * covers or trims what came before it. Positions and sizes are mostly shares of the width and
 * height, which lets one drawing serve at many sizes. Names pick a look by comparison or table,
 * and a name that is not known falls to a default look. Nothing is random: skylines, stars and
 * avatar patterns come from arithmetic on indexes and positions.
 */
#include "app/window/pictures/Drawings.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "app/window/pictures/Canvas.h"
#include "platform/render/GlyphPicture.h"

namespace pictures {
namespace {

using engine::Color;
using engine::Rect;

// The code points in the glyph namespace are drawn from this font, so a change of font means
// checking that table too.
constexpr const char* kIconFont = "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf";
constexpr const char* kLetterFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Handles code points up to 0xFFFF, in one to three bytes; a higher one would need a fourth. The
// icons take the last branch: 0xF1B9 splits into 1111, 000110 and 111001 and becomes EF 86 B9.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The icon font's glyph, drawn large once and scaled into each picture.
void Icon(Canvas& canvas, char32_t glyph, const Rect& box, Color colour) {
  const render::Picture drawn = render::GlyphPicture(kIconFont, Utf8(glyph), 96);
  // Stamp reads just the glyph's alpha, so the colour comes wholly from the argument, and the
  // glyph keeps its proportions inside the box.
  canvas.Stamp(drawn, box, colour);
}

// t = 0 gives a and t = 1 gives b, alpha included. t is not clamped, so callers keep it between 0
// and 1.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Sets the alpha rather than scaling it: a colour that already had 0.55 comes out with exactly a.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

constexpr Color kWhite{0.97f, 0.97f, 0.98f, 1};
constexpr Color kInk{0.08f, 0.1f, 0.15f, 1};

// Icon font code points.
namespace glyph {
constexpr char32_t kCar = 0xF1B9, kTaxi = 0xF1BA, kTruck = 0xF0D1, kTrophy = 0xF091, kStar = 0xF005,
                   kCalendar = 0xF073, kFlag = 0xF024, kChequered = 0xF11E, kBrush = 0xF1FC, kKey = 0xF084,
                   kGlobe = 0xF0AC, kHeart = 0xF004, kThumbsUp = 0xF164, kBriefcase = 0xF0B1, kBolt = 0xF0E7,
                   kBug = 0xF188, kDiamond = 0xF219, kGauge = 0xF0E4, kGraduate = 0xF19D, kCart = 0xF07A,
                   kFire = 0xF06D, kRoad = 0xF018, kHeartbeat = 0xF21E, kHistory = 0xF1DA, kSnow = 0xF2DC,
                   kRocket = 0xF135, kMoney = 0xF0D6, kCertificate = 0xF0A3, kShield = 0xF132, kMap = 0xF279,
                   kCompass = 0xF14E, kWrench = 0xF0AD, kLifeRing = 0xF1CD, kFont = 0xF031, kUnlock = 0xF09C, kBell = 0xF0F3;
}

struct BadgeLook {
  char32_t icon;
  Color colour;
};

BadgeLook BadgeLookOf(std::string_view badge) {
  // Built on the first call and kept. The keys are views of string literals, which live as long as
  // the program; a key made from a temporary string would dangle.
  static const std::map<std::string_view, BadgeLook> kLooks = {
      {"BadgeOnline", {glyph::kGlobe, {0.2f, 0.55f, 0.95f, 1}}},
      {"BadgeEnthusiastic", {glyph::kHeart, {0.9f, 0.3f, 0.4f, 1}}},
      {"BadgeExperienced", {glyph::kStar, {0.96f, 0.72f, 0.1f, 1}}},
      {"BadgeMasterDriver", {glyph::kTrophy, {0.96f, 0.62f, 0.12f, 1}}},
      {"BadgeCarrier", {glyph::kTruck, {0.35f, 0.6f, 0.35f, 1}}},
      {"BadgeVIPTaxi", {glyph::kTaxi, {0.95f, 0.78f, 0.1f, 1}}},
      {"BadgeSplendidDriver", {glyph::kThumbsUp, {0.2f, 0.7f, 0.55f, 1}}},
      {"BadgeCartel", {glyph::kBriefcase, {0.45f, 0.35f, 0.3f, 1}}},
      {"BadgeFlashyPattern", {glyph::kBrush, {0.75f, 0.35f, 0.85f, 1}}},
      {"BadgeBellicose", {glyph::kBolt, {0.95f, 0.45f, 0.1f, 1}}},
      {"BadgeZombie", {glyph::kBug, {0.45f, 0.7f, 0.2f, 1}}},
      {"BadgeFlag", {glyph::kFlag, {0.9f, 0.25f, 0.25f, 1}}},
      {"BadgeKing", {glyph::kDiamond, {0.3f, 0.75f, 0.9f, 1}}},
      {"BadgeProfessional", {glyph::kGauge, {0.25f, 0.45f, 0.85f, 1}}},
      {"BadgeMaster", {glyph::kGraduate, {0.4f, 0.35f, 0.8f, 1}}},
      {"BadgeSparekey", {glyph::kKey, {0.8f, 0.65f, 0.25f, 1}}},
      {"BadgeVehicleCollector", {glyph::kCar, {0.9f, 0.3f, 0.2f, 1}}},
      {"BadgeStorePerson", {glyph::kCart, {0.2f, 0.65f, 0.8f, 1}}},
      {"BadgeHighPassion", {glyph::kFire, {0.95f, 0.35f, 0.1f, 1}}},
      {"BadgeClassDrive", {glyph::kRoad, {0.4f, 0.45f, 0.55f, 1}}},
      {"BadgeSportsman", {glyph::kChequered, {0.2f, 0.6f, 0.3f, 1}}},
      {"BadgePassionate", {glyph::kHeartbeat, {0.85f, 0.2f, 0.35f, 1}}},
      {"BadgeClassical", {glyph::kHistory, {0.6f, 0.45f, 0.3f, 1}}},
      {"BadgeCool", {glyph::kSnow, {0.35f, 0.7f, 0.95f, 1}}},
      {"BadgeUninhibited", {glyph::kRocket, {0.85f, 0.3f, 0.55f, 1}}},
      {"BadgeGoldBusiness", {glyph::kMoney, {0.18f, 0.7f, 0.4f, 1}}},
      {"BadgePelkClass", {glyph::kCertificate, {0.95f, 0.7f, 0.15f, 1}}},
      {"BadgeStable", {glyph::kCalendar, {0.3f, 0.5f, 0.75f, 1}}},
      {"BadgeInvincible", {glyph::kShield, {0.55f, 0.6f, 0.7f, 1}}},
  };
  const auto found = kLooks.find(badge);
  // A name not in the table gets the same look as BadgeMasterDriver.
  return found != kLooks.end() ? found->second : BadgeLook{glyph::kTrophy, {0.96f, 0.62f, 0.12f, 1}};
}

// A skyline of blocks standing on `ground`, their windows lit or dark.
void Skyline(Canvas& c, float ground, Color block, Color window, int seed) {
  const float w = static_cast<float>(c.width());
  // Starting left of the picture lets its edge cut into the first block, so the row does not seem
  // to begin there.
  float x = -5;
  int i = seed;
  while (x < w) {
    // Width and height follow from the index alone. With seed 3, 21 % 5 = 1 gives a width of 0.08
    // w, and 39 % 7 = 4 gives a height of 0.55 of the ground's. The two cycles of 5 and 7 repeat
    // together after 35 blocks.
    const float bw = w * (0.07f + 0.04f * static_cast<float>((i * 7) % 5) / 4);
    const float bh = ground * (0.25f + 0.45f * static_cast<float>((i * 13) % 7) / 6);
    // One pixel taller than needed, so the block reaches below the ground line and no gap shows
    // once the ground is painted over its foot.
    c.RoundRect({x, ground - bh, bw, bh + 1}, 1.5f, block);
    for (float wy = ground - bh + bw * 0.15f; wy < ground - bw * 0.2f; wy += bw * 0.22f) {
      for (float wx = x + bw * 0.15f; wx < x + bw - bw * 0.2f; wx += bw * 0.25f) {
        // Three of the five remainders light a window; a dark one is simply left in the block's
        // colour. The window's pixel position goes into the sum, so another picture size gives
        // another pattern.
        if (((static_cast<int>(wx) * 31 + static_cast<int>(wy) * 17 + i) % 5) < 3) {
          c.RoundRect({wx, wy, bw * 0.12f, bw * 0.1f}, 0.5f, window);
        }
      }
    }
    x += bw + w * 0.01f;
    ++i;
  }
}

}  // namespace

render::Picture Avatar(int number, int side) {
  // Twelve colours far enough apart to tell at a glance.
  static constexpr std::array<Color, 12> kBacks = {{
      {0.2f, 0.45f, 0.9f, 1}, {0.9f, 0.32f, 0.22f, 1}, {0.18f, 0.66f, 0.36f, 1}, {0.6f, 0.3f, 0.8f, 1},
      {0.95f, 0.62f, 0.12f, 1}, {0.1f, 0.62f, 0.68f, 1}, {0.85f, 0.22f, 0.52f, 1}, {0.42f, 0.48f, 0.58f, 1},
      {0.55f, 0.75f, 0.15f, 1}, {0.35f, 0.25f, 0.65f, 1}, {0.82f, 0.85f, 0.9f, 1}, {0.12f, 0.3f, 0.45f, 1},
  }};
  static constexpr std::array<Color, 4> kSkins = {{
      {0.96f, 0.8f, 0.66f, 1}, {0.82f, 0.6f, 0.44f, 1}, {0.6f, 0.42f, 0.3f, 1}, {0.42f, 0.28f, 0.2f, 1},
  }};
  static constexpr std::array<Color, 4> kHair = {{
      {0.15f, 0.1f, 0.08f, 1}, {0.55f, 0.35f, 0.15f, 1}, {0.9f, 0.75f, 0.35f, 1}, {0.1f, 0.1f, 0.12f, 1},
  }};
  // Wraps the number into 0 to 11: 1 gives 0, 13 gives 0 again, and 0 gives 11. The second
  // remainder is needed because % keeps the sign of a negative number.
  const int i = ((number - 1) % 12 + 12) % 12;
  const float s = static_cast<float>(side), m = s / 2;
  const Color back = kBacks[static_cast<std::size_t>(i)];
  Canvas c(side, side);
  c.Disc(m, m, m, back);
  // The pattern behind the figure: stripes, dots, checks or rays; with the three figures, no
  // two avatars share both.
  const Color light = Alpha(Mix(back, kWhite, 0.35f), 0.55f);
  // i / 3 picks the pattern and i % 3 the figure further down, so i = 7 is checks with a helmet.
  // The patterns may run past the disc, as KeepDisc trims them at the end.
  switch ((i / 3) % 4) {
    case 0:
      // The stripes climb to the right by the full side, so they have to start a full side to the
      // left to cover the upper left as well.
      for (float at = -s; at < s; at += s * 0.16f) c.Line({at, s}, {at + s, 0}, s * 0.05f, light);
      break;
    case 1:
      for (float y = s * 0.1f; y < s; y += s * 0.18f) {
        for (float x = s * 0.1f; x < s; x += s * 0.18f) c.Disc(x, y, s * 0.035f, light);
      }
      break;
    case 2:
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          if ((x + y) % 2 == 0) c.RoundRect({static_cast<float>(x) * s / 8, static_cast<float>(y) * s / 8, s / 8, s / 8}, 0, Alpha(light, 0.3f));
        }
      }
      break;
    default:
      // Steps of two leave a gap of 30 degrees after each wedge of 30, which makes six rays. They
      // are as long as the full side, so their straight outer edges fall beyond the disc.
      for (int k = 0; k < 12; k += 2) {
        const float a0 = static_cast<float>(k) * 3.14159265f / 6, a1 = a0 + 3.14159265f / 6;
        c.Polygon({{m, m}, {m + s * std::cos(a0), m + s * std::sin(a0)}, {m + s * std::cos(a1), m + s * std::sin(a1)}},
                  Alpha(light, 0.4f));
      }
      break;
  }
  // Figures with hair have i = 0, 3, 6 and 9, which gives skins 0, 3, 2 and 1 and hair 0, 1, 2 and
  // 3: no two of them share either.
  const Color skin = kSkins[static_cast<std::size_t>(i % 4)];
  const Color shirt = Mix(back, kInk, 0.55f);
  // Shoulders, then the head in its kind: a face with hair, a racing helmet, or a cap.
  c.Ellipse(m, s * 0.98f, s * 0.36f, s * 0.3f, shirt);
  const float headY = s * 0.44f, head = s * 0.19f;
  switch (i % 3) {
    case 0:
      // The hair goes on first and reaches 1.25 heads above the centre, the face 0.85, so what the
      // face leaves uncovered is the hairline.
      c.Ellipse(m, headY - head * 0.25f, head * 1.12f, head * 1.0f, kHair[static_cast<std::size_t>((i / 3) % 4)]);
      c.Disc(m, headY + head * 0.1f, head * 0.95f, skin);
      c.Disc(m - head * 0.35f, headY + head * 0.05f, head * 0.11f, kInk);
      c.Disc(m + head * 0.35f, headY + head * 0.05f, head * 0.11f, kInk);
      c.Line({m - head * 0.3f, headY + head * 0.5f}, {m + head * 0.3f, headY + head * 0.5f}, head * 0.1f, Mix(skin, kInk, 0.5f));
      break;
    case 1: {
      const Color helmet = Mix(back, kWhite, 0.7f);
      c.Disc(m, headY, head * 1.3f, helmet);
      // Squares off the shell's lower part. It is as wide as the disc and ends at the disc's
      // lowest point, 1.3 heads below the centre.
      c.RoundRect({m - head * 1.3f, headY + head * 0.6f, head * 2.6f, head * 0.7f}, head * 0.2f, helmet);
      c.Line({m - head * 1.2f, headY - head * 0.6f}, {m + head * 1.2f, headY - head * 0.6f}, head * 0.28f, back);
      // The visor comes after the stripe, and the short pale line after the visor is its glint.
      c.RoundRect({m - head * 0.95f, headY - head * 0.1f, head * 1.9f, head * 0.6f}, head * 0.3f, Mix(kInk, back, 0.25f));
      c.Line({m - head * 0.6f, headY + head * 0.02f}, {m - head * 0.1f, headY + head * 0.02f}, head * 0.1f, Alpha(kWhite, 0.6f));
      break;
    }
    default: {
      c.Disc(m, headY + head * 0.1f, head * 0.95f, skin);
      const Color cap = Mix(back, kInk, 0.25f);
      c.Ellipse(m, headY - head * 0.35f, head * 1.0f, head * 0.7f, cap);
      c.RoundRect({m - head * 1.0f, headY - head * 0.4f, head * 2.0f, head * 0.35f}, 0, cap);
      // The peak runs from 0.2 heads left of the middle to 1.4 right of it, past the face, so the
      // cap points right. The eyes sit lower than on the bare head to stay clear of it.
      c.RoundRect({m - head * 0.2f, headY - head * 0.2f, head * 1.6f, head * 0.22f}, head * 0.1f, cap);
      c.Disc(m - head * 0.35f, headY + head * 0.2f, head * 0.11f, kInk);
      c.Disc(m + head * 0.35f, headY + head * 0.2f, head * 0.11f, kInk);
      break;
    }
  }
  // Trimming comes before the ring, which is then laid over the cut edge and keeps its own smooth
  // outline.
  c.KeepDisc(m, m, m - 1);
  // At least 2 pixels wide before the half-pixel inset: at a side of 64 the 3 percent would be
  // just 1.92.
  c.Ring(m, m, m - std::max(2.0f, s * 0.03f), m - 0.5f, Alpha(kWhite, 0.85f));
  return c.Picture();
}

render::Picture Badge(std::string_view badge, bool completed, int side) {
  const BadgeLook look = BadgeLookOf(badge);
  const float s = static_cast<float>(side), m = s / 2;
  Canvas c(side, side);
  // The darkened colour stays visible as a rim, because the brighter face laid over it stops at
  // 0.84 of the radius.
  c.Disc(m, m, m - 1, Mix(look.colour, kInk, 0.35f));
  c.Disc(m, m, m * 0.84f, look.colour);
  c.Ring(m, m, m * 0.72f, m * 0.78f, Alpha(kWhite, 0.5f));
  // A light from above: the medal's upper half a little brighter.
  c.Ellipse(m, m * 0.62f, m * 0.62f, m * 0.38f, Alpha(kWhite, 0.12f));
  Icon(c, look.icon, {m * 0.5f, m * 0.5f, m, m}, kWhite);
  c.KeepDisc(m, m, m - 0.5f);
  // Grey works on what is already drawn, so it has to come last. It takes out the colour fully and
  // leaves 65 percent of the brightness.
  if (!completed) c.Grey(1, 0.35f);
  return c.Picture();
}

// The name chooses backdrop, ground and car colour in separate tests. A name that matches none
// gets the day sky, the skyline from seed 1 and the dashed road.
render::Picture LoadingSlide(std::string_view name, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  // The car stands between the texts at the top and the tip's band and bar at the foot.
  const float ground = h * 0.62f;
  if (name == "LoadingCityNight") {
    c.Gradient({0, 0, w, ground}, 0, {0.08f, 0.1f, 0.24f, 1}, {0.3f, 0.22f, 0.44f, 1});
    for (int k = 0; k < 40; ++k) {
      // The multiples of 97 and 61 scatter the stars: at 1280 by 720 the star k = 5 lands at x =
      // 485 and y = 305 % 267 = 38. Both divisors must be at least 1, so this slide needs a width
      // of 1 and a height of 3 or more.
      c.Disc(static_cast<float>((k * 97) % width), static_cast<float>((k * 61) % static_cast<int>(ground * 0.6f)), 1.2f,
             Alpha(kWhite, 0.7f));
    }
    // The moon is opaque and follows the stars, so it hides those behind it; the skyline in turn
    // covers both.
    c.Disc(w * 0.82f, h * 0.16f, h * 0.06f, {0.95f, 0.93f, 0.8f, 1});
    Skyline(c, ground, {0.08f, 0.09f, 0.16f, 1}, {0.98f, 0.82f, 0.4f, 1}, 3);
  } else if (name == "LoadingGarage") {
    // A lit showroom, its walls a clear blue-grey under the light texts.
    c.Gradient({0, 0, w, ground}, 0, {0.2f, 0.26f, 0.38f, 1}, {0.36f, 0.42f, 0.54f, 1});
    for (float x : {0.2f, 0.5f, 0.8f}) {
      // A cone of light 0.04 w wide at the ceiling and 0.24 w at the floor. The lamps stand 0.3 w
      // apart, so the cones do not overlap and brighten each other.
      c.Polygon({{w * x - w * 0.02f, 0}, {w * x + w * 0.02f, 0}, {w * x + w * 0.12f, ground}, {w * x - w * 0.12f, ground}},
                Alpha(kWhite, 0.12f));
      c.RoundRect({w * x - w * 0.03f, 0, w * 0.06f, h * 0.02f}, 2, {0.9f, 0.9f, 0.85f, 1});
    }
  } else {
    c.Gradient({0, 0, w, ground}, 0, {0.35f, 0.6f, 0.9f, 1}, {0.75f, 0.87f, 0.97f, 1});
    // The two seeds give the car park and the street different blocks in the same colours.
    Skyline(c, ground, {0.42f, 0.48f, 0.6f, 1}, {0.7f, 0.82f, 0.95f, 1}, name == "LoadingParking" ? 5 : 1);
  }
  // The ground: a road, or the garage's floor with its turntable.
  if (name == "LoadingGarage") {
    c.Gradient({0, ground, w, h - ground}, 0, {0.44f, 0.47f, 0.54f, 1}, {0.26f, 0.28f, 0.33f, 1});
    c.Ellipse(w * 0.5f, h * 0.73f, w * 0.26f, h * 0.06f, {0.6f, 0.66f, 0.76f, 1});
  } else {
    c.Gradient({0, ground, w, h - ground}, 0, {0.27f, 0.28f, 0.31f, 1}, {0.18f, 0.19f, 0.21f, 1});
    if (name == "LoadingParking") {
      // Each bay line drifts left by 0.05 w on its way to the foot of the picture, which slants
      // the parking bays.
      for (float x = w * 0.05f; x < w; x += w * 0.14f) c.Line({x, h * 0.66f}, {x - w * 0.05f, h}, h * 0.012f, Alpha(kWhite, 0.8f));
    } else {
      for (float x = 0; x < w; x += w * 0.12f) c.RoundRect({x, h * 0.86f, w * 0.06f, h * 0.015f}, 1, Alpha(kWhite, 0.85f));
    }
  }
  const Color car = name == "LoadingCityNight" ? Color{0.95f, 0.35f, 0.2f, 1} : Color{0.9f, 0.2f, 0.18f, 1};
  // The shadow lies just below the foot of the car's box and is drawn first, so the car stands on
  // it.
  c.Ellipse(w * 0.5f, h * 0.735f, w * 0.14f, h * 0.022f, {0, 0, 0, 0.35f});
  Icon(c, glyph::kCar, {w * 0.38f, h * 0.46f, w * 0.24f, h * 0.27f}, car);
  return c.Picture();
}

render::Picture ModeCard(std::string_view mode, int width, int height) {
  struct Look {
    char32_t icon;
    Color top, bottom;
  };
  // A mode that is not named here gets the chequered flag on orange.
  const Look look = mode == "ModeDrift"  ? Look{glyph::kGauge, {0.85f, 0.3f, 0.2f, 1}, {0.35f, 0.08f, 0.12f, 1}}
                    : mode == "ModeFree" ? Look{glyph::kRoad, {0.2f, 0.65f, 0.45f, 1}, {0.05f, 0.25f, 0.2f, 1}}
                    : mode == "ModeMods" ? Look{glyph::kCompass, {0.55f, 0.35f, 0.85f, 1}, {0.18f, 0.1f, 0.35f, 1}}
                                         : Look{glyph::kChequered, {0.98f, 0.6f, 0.15f, 1}, {0.45f, 0.18f, 0.06f, 1}};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  c.Gradient({0, 0, w, h}, std::min(w, h) * 0.08f, look.top, look.bottom);
  c.Disc(w * 0.85f, h * 0.1f, h * 0.5f, Alpha(kWhite, 0.08f));
  Icon(c, look.icon, {w * 0.3f, h * 0.15f, w * 0.4f, h * 0.7f}, Alpha(kWhite, 0.95f));
  return c.Picture();
}

render::Picture SeasonUnlock(int season, int width, int height) {
  static constexpr std::array<Color, 4> kTops = {{{0.98f, 0.6f, 0.15f, 1}, {0.25f, 0.55f, 0.95f, 1}, {0.2f, 0.7f, 0.45f, 1},
                                                  {0.7f, 0.35f, 0.9f, 1}}};
  // Four colours in turn: season 1 gives index 0, season 5 gives 0 again, and season 0 gives 3.
  const Color top = kTops[static_cast<std::size_t>(((season - 1) % 4 + 4) % 4)];
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  c.Gradient({0, 0, w, h}, 0, top, Mix(top, kInk, 0.8f));
  for (int k = 0; k < 6; ++k) {
    const float x = w * (0.1f + 0.16f * static_cast<float>(k));
    c.Polygon({{x, 0}, {x + w * 0.05f, 0}, {x - w * 0.15f, h}, {x - w * 0.2f, h}}, Alpha(kWhite, 0.05f));
  }
  // A glow behind the middle, where the window sets the card of what was opened.
  for (int k = 4; k >= 1; --k) {
    const float t = static_cast<float>(k) / 4;
    c.Ellipse(w / 2, h * 0.52f, w * 0.34f * t, h * 0.42f * t, Alpha(kWhite, 0.05f));
  }
  return c.Picture();
}

render::Picture NotificationIcon(bool badge, int side) {
  // A badge notice shows one fixed medal in its completed look, whichever badge it is about; other
  // notices get the bell.
  if (badge) return Badge("BadgeMasterDriver", true, side);
  const float s = static_cast<float>(side), m = s / 2;
  Canvas c(side, side);
  c.Disc(m, m, m - 1, {0.2f, 0.5f, 0.9f, 1});
  Icon(c, glyph::kBell, {m * 0.5f, m * 0.5f, m, m}, kWhite);
  return c.Picture();
}

render::Picture Neon(Color glow, int width, int height) {
  // A neon light on the tile: the car in a soft light ink, and under it a lit tube of the neon's
  // colour with its glow spreading round it.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas c(width, height);
  Icon(c, glyph::kCar, {w * 0.2f, h * 0.06f, w * 0.6f, h * 0.54f}, {0.78f, 0.81f, 0.88f, 1});
  const float cy = h * 0.72f;
  // From the widest and faintest to the narrowest and strongest, alpha 0.1 up to about 0.18. The
  // widest spans 0.02 w to 0.98 w, so the glow ends inside the picture. The alpha of glow itself
  // is not used.
  for (int k = 6; k >= 1; --k) {
    const float t = static_cast<float>(k) / 6;
    c.Ellipse(w / 2, cy, w * 0.38f + w * 0.1f * t, h * 0.04f + h * 0.12f * t, Alpha(glow, 0.1f + 0.1f * (1 - t)));
  }
  const float tube = h * 0.075f;
  c.RoundRect({w * 0.14f, cy - tube / 2, w * 0.72f, tube}, tube / 2, Alpha(glow, 1));
  // The tube's hot core, paler than its colour.
  c.RoundRect({w * 0.17f, cy - tube * 0.18f, w * 0.66f, tube * 0.36f}, tube * 0.18f, Alpha(Mix(glow, kWhite, 0.6f), 1));
  return c.Picture();
}

// With both colours equal, the corner for the second colour is left out.
render::Picture Swatch(Color colour, int side) { return Swatch(colour, colour, side); }

render::Picture Swatch(Color colour, Color second, int side) {
  const float s = static_cast<float>(side);
  Canvas c(side, side);
  // The pale square shows as a border round the colour, which is inset by 0.08 of the side.
  c.RoundRect({1, 1, s - 2, s - 2}, s * 0.2f, Alpha(kWhite, 0.8f));
  c.RoundRect({s * 0.08f, s * 0.08f, s * 0.84f, s * 0.84f}, s * 0.16f, {colour.r, colour.g, colour.b, 1});
  // An exact comparison without alpha: two colours that differ in alpha alone count as one.
  if (second.r != colour.r || second.g != colour.g || second.b != colour.b) {
    // The lower right half, below a diagonal from the right edge to the bottom edge. Its outer
    // corner is cut off to follow the square's rounded corner.
    c.Polygon({{s * 0.92f, s * 0.2f}, {s * 0.92f, s * 0.8f}, {s * 0.8f, s * 0.92f}, {s * 0.2f, s * 0.92f}},
              {second.r, second.g, second.b, 1});
  }
  // Laid on last, so the sheen lies over the colour beneath it.
  c.Ellipse(s * 0.4f, s * 0.3f, s * 0.25f, s * 0.12f, Alpha(kWhite, 0.18f));
  return c.Picture();
}

render::Picture DecalCategory(std::string_view category, int side) {
  // The first match wins, so a category holding both "Flag" and "Logo" gets the flag. The search
  // minds upper and lower case, and a category without a match gets the brush, as tattoos do.
  const char32_t icon = category.find("Flag") != std::string_view::npos       ? glyph::kFlag
                        : category.find("Logo") != std::string_view::npos     ? glyph::kCertificate
                        : category.find("Sticker") != std::string_view::npos  ? glyph::kStar
                        : category.find("Tattoo") != std::string_view::npos   ? glyph::kBrush
                        : category.find("Writing") != std::string_view::npos  ? glyph::kFont
                                                                               : glyph::kBrush;
  const float s = static_cast<float>(side);
  Canvas c(side, side);
  Icon(c, icon, {s * 0.1f, s * 0.1f, s * 0.8f, s * 0.8f}, kWhite);
  return c.Picture();
}

}  // namespace pictures
