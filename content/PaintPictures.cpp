/*
 * Turns a decal or skin id into an RGB texture drawn entirely by arithmetic. The two public
 * functions reduce the id to a zero-based index k, make a canvas and hand both to one of the Draw
 * functions. Those split k by division and remainder, usually so that the remainder picks the
 * layout and the quotient shifts the colours, and then paint layers from back to front. Each layer
 * is a yes-or-no test on a point, built from the small shape helpers, and the finished pixels are
 * moved into the texture. The same id gives the same picture on every call.
 */
#include "content/PaintPictures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/EnumName.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265f;

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr std::array<Rgb, 11> kPalette = {{
    {220, 30, 40},    // red
    {20, 70, 200},    // blue
    {250, 205, 20},   // yellow
    {20, 150, 60},    // green
    {245, 245, 245},  // white
    {20, 20, 25},     // black
    {245, 120, 20},   // orange
    {120, 40, 160},   // purple
    {20, 180, 210},   // cyan
    {235, 90, 160},   // pink
    {120, 70, 30},    // brown
}};
// These two are taken by position, as are the entries of kInks and the literal indices passed to
// Colour, so reordering the palette changes all of them.
constexpr Rgb kWhite = kPalette[4];
constexpr Rgb kBlack = kPalette[5];
// The palette without white and black, for marks on a white or black ground.
constexpr std::array<int, 9> kInks = {0, 1, 2, 3, 6, 7, 8, 9, 10};

// The double remainder wraps any index into 0 to 10, negative ones too: 13 gives 2 (yellow) and -1
// gives 10 (brown). Callers can therefore add offsets without checking the range.
Rgb Colour(int i) { return kPalette[static_cast<std::size_t>(((i % 11) + 11) % 11)]; }
Rgb Ink(int i) { return kPalette[static_cast<std::size_t>(kInks[static_cast<std::size_t>(((i % 9) + 9) % 9)])]; }
// A weighted brightness with green counting most, out of at most 2550. In this palette only white
// (2450) and yellow (2000) pass; orange just misses at 1475. Callers use it to choose black or
// white on top of a colour.
bool Light(Rgb c) { return c.r * 3 + c.g * 6 + c.b > 1500; }

// A square picture being drawn. Shapes are tests on u (left -1 to right 1) and v (bottom -1 to
// top 1); a later fill covers an earlier one.
class Canvas {
 public:
  // Three bytes per pixel, zeroed by the vector, so whatever no fill touches stays black.
  explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 3) {}

  // Asks `inside` about the centre of every pixel and overwrites those that pass. There is no
  // blending, so edges are hard and the order of calls decides what remains visible.
  template <class Inside>
  void Fill(Rgb c, Inside inside) {
    for (int y = 0; y < size_; ++y) {
      // Row 0 is the top of the picture, so v falls as y grows. With 128 rows, the first centre is
      // at v = 0.992 and the last at -0.992.
      const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(size_) * 2;
      for (int x = 0; x < size_; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size_) * 2 - 1;
        if (!inside(u, v)) continue;
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x)) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
    }
  }
  void Fill(Rgb c) {
    Fill(c, [](float, float) { return true; });
  }

  // Callable only on an expiring canvas, because it moves the pixels out. Filling afterwards would
  // write into an emptied vector while size_ still has its old value.
  std::shared_ptr<paint::Texture> Picture(std::string name) && {
    auto texture = std::make_shared<paint::Texture>(std::move(name), size_, size_);
    texture->pixels = std::move(pixels_);
    return texture;
  }

 private:
  int size_;
  std::vector<std::uint8_t> pixels_;
};

struct Point {
  float u, v;
};

// Edges count as inside, so boxes that share an edge leave no gap between them.
bool InBox(float u, float v, float u0, float v0, float u1, float v1) { return u >= u0 && u <= u1 && v >= v0 && v <= v1; }
bool InDisc(float u, float v, float cu, float cv, float r) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r; }
// Uses floor rather than truncation, so negative input also lands in 0 to 1: -0.25 gives 0.75.
// Patterns that cross zero keep their rhythm because of this.
float Frac(float x) { return x - std::floor(x); }
// 0 at whole numbers rising to 1 half-way between them.
float Tooth(float x) { return 1 - std::fabs(2 * Frac(x) - 1); }

// Even-odd rule: a ray towards larger u flips the answer at each edge it crosses, and an odd
// number of crossings means inside. Corners may run in either direction, and the last one joins
// the first.
bool InPolygon(float u, float v, const std::vector<Point>& points) {
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point& a = points[i];
    const Point& b = points[j];
    // The first comparison lets through only edges with one end above v and the other not. That
    // also skips level edges, so the division never sees a zero height.
    if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u) inside = !inside;
  }
  return inside;
}

// Corners alternating between the outer and the inner radius (equal radii: a regular polygon).
std::vector<Point> Star(float cu, float cv, float outer, float inner, int tips, float turn = 0) {
  std::vector<Point> points;
  // Equal radii need just one corner per tip: six tips make a hexagon, while five tips with two
  // radii make ten corners, 36 degrees apart.
  const int corners = inner == outer ? tips : tips * 2;
  for (int i = 0; i < corners; ++i) {
    const float r = (inner == outer || i % 2 == 0) ? outer : inner;
    // Starting at a quarter turn puts the first outer corner straight up when `turn` is 0.
    const float a = kPi / 2 + turn + static_cast<float>(i) * 2 * kPi / static_cast<float>(corners);
    points.push_back({cu + r * std::cos(a), cv + r * std::sin(a)});
  }
  return points;
}

// Seven-segment digits: bits a (top) to g (middle).
constexpr std::array<int, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool InDigit(float u, float v, int digit, float u0, float v0, float w, float h, float t) {
  // Each set bit lights one bar of thickness t inside the box w by h. For 1 the mask is 0x06, the
  // two right-hand bars. The digit indexes the table directly and must be 0 to 9.
  const int s = kSegments[static_cast<std::size_t>(digit)];
  const float mid = v0 + h / 2;
  return ((s & 0x01) && InBox(u, v, u0, v0 + h - t, u0 + w, v0 + h)) ||
         ((s & 0x02) && InBox(u, v, u0 + w - t, mid, u0 + w, v0 + h)) ||
         ((s & 0x04) && InBox(u, v, u0 + w - t, v0, u0 + w, mid)) || ((s & 0x08) && InBox(u, v, u0, v0, u0 + w, v0 + t)) ||
         ((s & 0x10) && InBox(u, v, u0, v0, u0 + t, mid)) || ((s & 0x20) && InBox(u, v, u0, mid, u0 + t, v0 + h)) ||
         ((s & 0x40) && InBox(u, v, u0, mid - t / 2, u0 + w, mid + t / 2));
}

// The decimal digits of `number`, centred on (cu, cv).
bool InNumber(float u, float v, int number, float cu, float cv, float w, float h) {
  const std::string digits = std::to_string(number);
  const float gap = w * 0.25f;
  // Two digits of width 0.42 take 0.84 plus one gap of 0.105, so they start 0.4725 left of the
  // centre. The number must not be negative, since a minus sign would be looked up as a digit.
  const float total = static_cast<float>(digits.size()) * w + static_cast<float>(digits.size() - 1) * gap;
  float u0 = cu - total / 2;
  for (char d : digits) {
    if (InDigit(u, v, d - '0', u0, cv - h / 2, w, h, w * 0.26f)) return true;
    u0 += w + gap;
  }
  return false;
}

// Tongues of flame rising from the bottom edge to about `reach` (0 to 2) of the height.
bool InFlame(float u, float v, float reach, int tongues, float phase) {
  // The angle runs through `tongues` half-turns from left to right, and the absolute value makes
  // each half-turn one tongue. Heights range from 0.45 to 1 times reach: a reach of 1.2 tops out
  // at v = 0.2.
  const float lick = std::fabs(std::sin((u + 1) * static_cast<float>(tongues) * kPi / 2 + phase));
  return v + 1 < reach * (0.45f + 0.55f * lick * lick);
}

void DrawFlag(Canvas& c, int k) {
  const int group = k / 7;
  // Offsets of 3 and 6 within eleven colours keep the three different. Index 9 is group 1, layout
  // 2: a blue field with a purple cross edged in white.
  const Rgb a = Colour(group), b = Colour(group + 3), d = Colour(group + 6);
  c.Fill(a);
  switch (k % 7) {
    case 0:  // three bands across
      // The second colour covers the lower two thirds and the third then takes the bottom third
      // back, so swapping these fills would lose a band.
      c.Fill(b, [](float, float v) { return v < 1.0f / 3; });
      c.Fill(d, [](float, float v) { return v < -1.0f / 3; });
      break;
    case 1:  // three bands down
      c.Fill(b, [](float u, float) { return u > -1.0f / 3; });
      c.Fill(d, [](float u, float) { return u > 1.0f / 3; });
      break;
    case 2:  // an off-centre cross, bordered
      c.Fill(b, [](float u, float v) { return std::fabs(v) < 0.25f || std::fabs(u + 0.3f) < 0.25f; });
      c.Fill(d, [](float u, float v) { return std::fabs(v) < 0.1f || std::fabs(u + 0.3f) < 0.1f; });
      break;
    case 3:  // halves split by a diagonal band
      c.Fill(b, [](float u, float v) { return v < -u; });
      c.Fill(d, [](float u, float v) { return std::fabs(u + v) < 0.2f; });
      break;
    case 4:  // a disc between two edge bands
      c.Fill(b, [](float, float v) { return std::fabs(v) > 0.7f; });
      c.Fill(d, [](float u, float v) { return InDisc(u, v, 0, 0, 0.45f); });
      break;
    case 5: {  // a star over a bottom band
      const auto star = Star(0, 0.1f, 0.65f, 0.27f, 5);
      c.Fill(b, [](float, float v) { return v < -0.7f; });
      c.Fill(d, [&star](float u, float v) { return InPolygon(u, v, star); });
      break;
    }
    default: {  // two bands with a triangle at the hoist
      const std::vector<Point> wedge = {{-1, 1}, {-1, -1}, {0.1f, 0}};
      c.Fill(b, [](float, float v) { return v < 0; });
      c.Fill(d, [&wedge](float u, float v) { return InPolygon(u, v, wedge); });
      break;
    }
  }
}

void DrawLogo(Canvas& c, int k) {
  // Shape and ink both repeat every nine, so logos 0 and 9 differ only in their ground. The accent
  // sits four inks further on and so never matches the ink.
  const Rgb ground = k < 9 ? kWhite : kBlack;
  const Rgb ink = Ink(k), accent = Ink(k + 4);
  c.Fill(ground);
  switch (k % 9) {
    case 0:  // ring with a dot
      c.Fill(ink, [](float u, float v) { return InDisc(u, v, 0, 0, 0.8f) && !InDisc(u, v, 0, 0, 0.5f); });
      c.Fill(accent, [](float u, float v) { return InDisc(u, v, 0, 0, 0.3f); });
      break;
    case 1: {  // five-pointed star
      const auto star = Star(0, 0, 0.9f, 0.38f, 5);
      c.Fill(ink, [&star](float u, float v) { return InPolygon(u, v, star); });
      c.Fill(accent, [](float u, float v) { return InDisc(u, v, 0, 0, 0.18f); });
      break;
    }
    case 2: {  // hexagon in a hexagon
      const auto outer = Star(0, 0, 0.85f, 0.85f, 6);
      const auto inner = Star(0, 0, 0.45f, 0.45f, 6);
      c.Fill(ink, [&outer](float u, float v) { return InPolygon(u, v, outer); });
      c.Fill(accent, [&inner](float u, float v) { return InPolygon(u, v, inner); });
      break;
    }
    case 3:  // diamond
      c.Fill(ink, [](float u, float v) { return std::fabs(u) + std::fabs(v) < 0.85f; });
      c.Fill(accent, [](float u, float v) { return std::fabs(u) + std::fabs(v) < 0.4f; });
      break;
    case 4: {  // triangle with a dot
      const std::vector<Point> tri = {{0, 0.85f}, {-0.8f, -0.7f}, {0.8f, -0.7f}};
      c.Fill(ink, [&tri](float u, float v) { return InPolygon(u, v, tri); });
      c.Fill(accent, [](float u, float v) { return InDisc(u, v, 0, -0.2f, 0.22f); });
      break;
    }
    case 5:  // shield with a stripe
      // The half disc has the same 0.7 half-width as the box and is centred on its lower edge, so
      // the sides run on into the curve without a step.
      c.Fill(ink, [](float u, float v) {
        return InBox(u, v, -0.7f, -0.1f, 0.7f, 0.8f) || (v < -0.1f && InDisc(u, v, 0, -0.1f, 0.7f));
      });
      c.Fill(accent, [](float u, float v) { return std::fabs(u) < 0.15f && v < 0.8f && v > -0.75f; });
      break;
    case 6: {  // lightning bolt
      const std::vector<Point> bolt = {{0.2f, 0.9f}, {-0.5f, -0.05f}, {-0.05f, -0.05f},
                                       {-0.25f, -0.9f}, {0.5f, 0.15f}, {0.05f, 0.15f}};
      // The ring goes down first so that the tips of the bolt, which reach into it, lie on top.
      c.Fill(accent, [](float u, float v) { return InDisc(u, v, 0, 0, 0.95f) && !InDisc(u, v, 0, 0, 0.85f); });
      c.Fill(ink, [&bolt](float u, float v) { return InPolygon(u, v, bolt); });
      break;
    }
    case 7:  // cross with a hub
      c.Fill(ink, [](float u, float v) {
        return (std::fabs(u) < 0.25f && std::fabs(v) < 0.8f) || (std::fabs(v) < 0.25f && std::fabs(u) < 0.8f);
      });
      c.Fill(accent, [](float u, float v) { return InDisc(u, v, 0, 0, 0.15f); });
      break;
    default:  // gear
      c.Fill(ink, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // The cosine peaks eight times per turn, which gives eight teeth between radius 0.55 and
        // 0.8 around a solid body.
        return r < 0.55f || (r < 0.8f && std::cos(8 * std::atan2(v, u)) > 0.3f);
      });
      c.Fill(accent, [](float u, float v) { return InDisc(u, v, 0, 0, 0.25f); });
      break;
  }
}

// A racing roundel with the sticker's number.
void DrawSticker(Canvas& c, int k) {
  const int number = k + 1;
  c.Fill(Ink(k));
  // The white disc that follows leaves only a thin black rim of this one, from 0.78 to 0.86.
  c.Fill(kBlack, [](float u, float v) { return InDisc(u, v, 0, 0, 0.86f); });
  c.Fill(kWhite, [](float u, float v) { return InDisc(u, v, 0, 0, 0.78f); });
  c.Fill(kBlack, [number](float u, float v) { return InNumber(u, v, number, 0, 0, 0.42f, 0.9f); });
}

void DrawTattoo(Canvas& c, int k) {
  const int group = k / 3;
  switch (k % 3) {
    case 0: {  // flames on black, hotter inside
      const int tongues = 3 + group;
      c.Fill(kBlack);
      // The tallest flame is drawn first, since each shorter one must cover its lower part.
      // Different phases keep the tongues from lining up.
      c.Fill(Ink(group * 2), [tongues](float u, float v) { return InFlame(u, v, 1.9f, tongues, 0); });
      c.Fill(Colour(6), [tongues](float u, float v) { return InFlame(u, v, 1.3f, tongues, 0.4f); });
      c.Fill(Colour(2), [tongues](float u, float v) { return InFlame(u, v, 0.7f, tongues, 0.8f); });
      break;
    }
    case 1: {  // tribal waves
      const float waves = static_cast<float>(1 + group);
      c.Fill(kWhite);
      // `waves` counts the full periods across the picture; the thin black lines share it but are
      // shifted in phase.
      c.Fill(Ink(group + 1), [waves](float u, float v) { return std::fabs(v - 0.35f * std::sin(kPi * waves * u)) < 0.22f; });
      c.Fill(kBlack, [waves](float u, float v) {
        return std::fabs(v - 0.6f - 0.15f * std::sin(kPi * waves * u + 1)) < 0.07f ||
               std::fabs(v + 0.6f - 0.15f * std::sin(kPi * waves * u + 2)) < 0.07f;
      });
      break;
    }
    default: {  // spikes from both edges
      const float teeth = static_cast<float>(3 + group);
      c.Fill(Ink(group + 5));
      c.Fill(kBlack, [teeth](float u, float v) { return v + 1 < 0.9f * Tooth((u + 1) * teeth / 2); });
      // The half-tooth shift sets the upper spikes over the gaps between the lower ones. Each row
      // is at most 0.9 high, so the two stop short of the middle.
      c.Fill(kWhite, [teeth](float u, float v) { return 1 - v < 0.9f * Tooth((u + 1) * teeth / 2 + 0.5f); });
      break;
    }
  }
}

// A number plate: the writing's number on a band, with one of three trims.
void DrawWriting(Canvas& c, int k) {
  const int number = k + 1;
  const Rgb band = Ink(k / 3);
  // Chosen against the band, because the digits lie on it in all three trims. Yellow is the only
  // ink that gets black digits.
  const Rgb ink = Light(band) ? kBlack : kWhite;
  switch (k % 3) {
    case 0:
      c.Fill(kWhite);
      c.Fill(band, [](float, float v) { return std::fabs(v) < 0.5f; });
      break;
    case 1:
      c.Fill(band);
      c.Fill(kBlack, [](float u, float v) {
        // Checks 0.2 wide at both ends. This fill takes the even cells and the next one the odd
        // cells; u + 1 is positive, so the remainder is 0 or 1.
        return std::fabs(u) > 0.7f && (static_cast<int>(std::floor((u + 1) * 5)) + static_cast<int>(std::floor((v + 1) * 5))) % 2 == 0;
      });
      c.Fill(kWhite, [](float u, float v) {
        return std::fabs(u) > 0.7f && (static_cast<int>(std::floor((u + 1) * 5)) + static_cast<int>(std::floor((v + 1) * 5))) % 2 == 1;
      });
      break;
    default:
      c.Fill(band);
      c.Fill(ink, [](float, float v) { return std::fabs(v - 0.75f) < 0.06f || std::fabs(v + 0.75f) < 0.06f; });
      break;
  }
  // Drawn last, over the trim. Two digits span 0.72, which stays between the checked ends.
  c.Fill(ink, [number](float u, float v) { return InNumber(u, v, number, 0, 0, 0.32f, 0.7f); });
}

void DrawSkin(Canvas& c, int k) {
  const int group = k / 8;
  const Rgb base = Colour(group * 2), accent = Colour(group * 2 + 5);
  // Contrasts with the base, not with the accent. Skin index 10 is group 1, layout 2: yellow with
  // purple and black blobs.
  const Rgb third = Light(base) ? kBlack : kWhite;
  c.Fill(base);
  switch (k % 8) {
    case 0:  // twin racing stripes
      c.Fill(accent, [](float u, float) { return std::fabs(u) < 0.3f && std::fabs(u) > 0.08f; });
      // Thin lines from 0.30 to 0.36 on each side, hugging the outer edges of the stripes.
      c.Fill(third, [](float u, float) { return std::fabs(std::fabs(u) - 0.33f) < 0.03f; });
      break;
    case 1:  // checks
      c.Fill(accent, [](float u, float v) {
        return (static_cast<int>(std::floor((u + 1) * 4)) + static_cast<int>(std::floor((v + 1) * 4))) % 2 == 0;
      });
      break;
    case 2: {  // camouflage blobs, placed by a fixed sequence of the skin's own
      std::uint32_t seed = 2166136261u ^ static_cast<std::uint32_t>(k);
      // Advances the seed with wrapping unsigned arithmetic and keeps its top 24 bits, giving a
      // value from 0 up to but not including 1. The seed depends only on k, so the blobs fall in
      // the same places each time.
      auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
      };
      for (int i = 0; i < 28; ++i) {
        // Takes three values in a fixed order; changing the order or adding a draw would move
        // every later blob.
        const float cu = next() * 2 - 1, cv = next() * 2 - 1, r = 0.12f + next() * 0.2f;
        c.Fill(i % 2 ? accent : third, [cu, cv, r](float u, float v) { return InDisc(u, v, cu, cv, r); });
      }
      break;
    }
    case 3:  // flames from the sills
      c.Fill(accent, [](float u, float v) { return InFlame(u, v, 1.2f, 7, 0); });
      c.Fill(third, [](float u, float v) { return InFlame(u, v, 0.6f, 7, 0.5f); });
      break;
    case 4:  // polka dots
      c.Fill(accent, [](float u, float v) {
        // Position within one of 8 by 8 cells, measured from the cell's centre. The limit 0.09 is
        // a radius of 0.3 cell, so neighbouring dots do not touch.
        const float du = Frac((u + 1) * 4) - 0.5f, dv = Frac((v + 1) * 4) - 0.5f;
        return du * du + dv * dv < 0.09f;
      });
      break;
    case 5:  // diagonal stripes
      c.Fill(accent, [](float u, float v) { return Frac((u + v) * 3) < 0.5f; });
      break;
    case 6:  // tartan lines
      c.Fill(accent, [](float u, float v) {
        return std::fabs(Frac((u + 1) * 3) - 0.5f) < 0.12f || std::fabs(Frac((v + 1) * 3) - 0.5f) < 0.12f;
      });
      c.Fill(third, [](float u, float v) {
        // The same centre lines as the accent bands but far narrower, so each band gets a thin
        // core.
        return std::fabs(Frac((u + 1) * 3) - 0.5f) < 0.02f || std::fabs(Frac((v + 1) * 3) - 0.5f) < 0.02f;
      });
      break;
    default:  // sunburst
      // Positive for half of each of twelve periods, giving twelve rays with equal gaps. The disc
      // then hides the point where they meet.
      c.Fill(accent, [](float u, float v) { return std::cos(12 * std::atan2(v, u)) > 0; });
      c.Fill(third, [](float u, float v) { return InDisc(u, v, 0, 0, 0.25f); });
      break;
  }
}

}  // namespace

std::shared_ptr<paint::Texture> MakeDecalPicture(ModificationDecalID id) {
  const std::string_view name = engine::EnumName(id);
  // Splits at the last underscore: a name of the form Flags_10 gives the kind Flags and k = 9. A
  // name without one yields no picture, and std::stoi throws if no number follows.
  const std::size_t cut = name.rfind('_');
  if (cut == std::string_view::npos) return nullptr;
  const std::string_view kind = name.substr(0, cut);
  const int k = std::stoi(std::string(name.substr(cut + 1))) - 1;
  Canvas canvas(kDecalPictureSize);
  if (kind == "Flags") {
    DrawFlag(canvas, k);
  } else if (kind == "Logos") {
    DrawLogo(canvas, k);
  } else if (kind == "Stickers") {
    DrawSticker(canvas, k);
  } else if (kind == "Tattooes") {
    DrawTattoo(canvas, k);
  } else {
    // Any kind not matched above ends up here as a number plate, so a new kind needs its own
    // branch.
    DrawWriting(canvas, k);
  }
  return std::move(canvas).Picture(std::string(name));
}

std::shared_ptr<paint::Texture> MakeSkinPicture(ModificationColorID id) {
  // Counts from the first gold colour, so the enum's order decides which pattern an id gets.
  // Inserting an id among the gold ones shifts the pictures of those after it.
  const int k = static_cast<int>(id) - static_cast<int>(ModificationColorID::GoldColor1Paint);
  if (k < 0) return nullptr;
  Canvas canvas(kSkinPictureSize);
  DrawSkin(canvas, k);
  return std::move(canvas).Picture(std::string(engine::EnumName(id)));
}

}  // namespace content
