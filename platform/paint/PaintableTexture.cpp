/*
 * Keeps two pictures of the same size, three bytes a pixel: the base holds lasting paint, and the
 * current one, which the material shows, may carry previews on top. Activate fills both, and
 * PaintStamp does nothing before that. A lasting stamp writes to both, a preview only to the
 * current picture, and the touched area is later copied back from the base.
 */
#include "platform/paint/PaintableTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/paint/DecalStamp.h"
#include "platform/paint/MeshRenderer.h"

namespace paint {
namespace {

// Clamped before rounding so the result fits a byte: 0.5 gives 128, and 1.2 gives 255.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(engine::Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

// Starts over from BaseTexture or BaseColor each time, so earlier paint is gone. False, with
// nothing changed, without a material in the slot or with an empty size.
bool PaintableTexture::Activate() {
  auto* renderer = gameObject().GetComponent<MeshRenderer>();
  auto material = renderer ? renderer->GetSharedMaterial(SlotIndex) : nullptr;
  if (!material || Width <= 0 || Height <= 0) return false;
  const std::size_t size = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 3;
  if (BaseTexture && BaseTexture->HasPixels() && BaseTexture->width == Width && BaseTexture->height == Height) {
    base_ = BaseTexture->pixels;
  } else if (BaseTexture && BaseTexture->HasPixels()) {
    // A base of another size is stretched over the picture, nearest pixel.
    base_.resize(size);
    const Texture& from = *BaseTexture;
    for (int y = 0; y < Height; ++y) {
      // Multiplied before dividing, to stay in whole numbers: row 100 of 256 reads row 25 of 64.
      const std::size_t sy = static_cast<std::size_t>(y) * static_cast<std::size_t>(from.height) / static_cast<std::size_t>(Height);
      for (int x = 0; x < Width; ++x) {
        const std::size_t sx = static_cast<std::size_t>(x) * static_cast<std::size_t>(from.width) / static_cast<std::size_t>(Width);
        const auto* p = &from.pixels[(sy * static_cast<std::size_t>(from.width) + sx) * 3];
        std::copy(p, p + 3, base_.begin() + static_cast<long>((static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3));
      }
    }
  } else {
    // A base known only by name paints as its tint.
    base_.assign(size, 0);
    const std::uint8_t rgb[3] = {Channel(BaseColor.r), Channel(BaseColor.g), Channel(BaseColor.b)};
    for (std::size_t i = 0; i < size; i += 3) std::copy(rgb, rgb + 3, base_.begin() + static_cast<long>(i));
  }
  current_ = std::make_shared<Texture>(gameObject().name + "_Paint", Width, Height);
  current_->pixels = base_;
  hasPreview_ = false;
  // The material shares this very texture, so later stamps write to the picture it holds without
  // setting it again.
  material->SetTexture(SlotName, current_);
  return true;
}

void PaintableTexture::RestorePreviewArea() {
  if (!hasPreview_ || !current_) return;
  for (int y = previewY0_; y <= previewY1_; ++y) {
    const std::size_t row = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(previewX0_)) * 3;
    // Both edges belong to the area, hence the 1: columns 10 to 12 are 3 pixels, 9 bytes.
    const std::size_t n = static_cast<std::size_t>(previewX1_ - previewX0_ + 1) * 3;
    std::copy_n(base_.begin() + static_cast<long>(row), n, current_->pixels.begin() + static_cast<long>(row));
  }
  hasPreview_ = false;
}

void PaintableTexture::PaintStamp(const DecalStamp& stamp, float px, float py, float pixelsPerUnit,
                                  const engine::Rect& clip, bool preview) {
  if (!current_) return;
  const std::uint64_t frame = world().time().frameCount;
  // Previews of one frame add up; those of an earlier frame come off before the new one is drawn.
  if (preview && hasPreview_ && previewFrame_ != frame) RestorePreviewArea();
  // A radius of 0.5 at 100 pixels per unit gives 50. The lower limit of half a pixel also keeps
  // the divisions below from dividing by zero.
  const float half = std::max(stamp.Radius * pixelsPerUnit, 0.5f);
  // Just over the square root of 2, so the box holds the stamp's corners at whatever angle it is
  // turned.
  const float reach = half * 1.4143f;
  const int x0 = std::max({0, static_cast<int>(std::floor(px - reach)), static_cast<int>(clip.x)});
  const int y0 = std::max({0, static_cast<int>(std::floor(py - reach)), static_cast<int>(clip.y)});
  // Last column included. With cells 170.67 wide, the first ends at 169 and the next starts at
  // 170, so neighbours don't overlap.
  const int x1 = std::min({Width - 1, static_cast<int>(std::ceil(px + reach)), static_cast<int>(clip.x + clip.width) - 1});
  const int y1 = std::min({Height - 1, static_cast<int>(std::ceil(py + reach)), static_cast<int>(clip.y + clip.height) - 1});
  if (x0 > x1 || y0 > y1) return;
  const float radians = stamp.Angle * 0.017453292f;
  const float c = std::cos(radians), s = std::sin(radians);
  const Texture* picture = stamp.texture && stamp.texture->HasPixels() ? stamp.texture.get() : nullptr;
  const std::uint8_t mark[3] = {Channel(stamp.MarkColor.r), Channel(stamp.MarkColor.g), Channel(stamp.MarkColor.b)};
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Into the stamp's own square, -1..1 on both axes.
      const float dx = (static_cast<float>(x) + 0.5f - px) / half;
      const float dy = (static_cast<float>(y) + 0.5f - py) / half;
      // Turns the pixel back by the stamp's angle instead of turning the picture forwards, so each
      // pixel covered gets a colour and no holes appear.
      const float u = dx * c + dy * s;
      const float v = -dx * s + dy * c;
      if (u < -1 || u > 1 || v < -1 || v > 1) continue;
      const std::uint8_t* colour = mark;
      if (picture) {
        // u = 1 would read one column past the end, so it is held to the last one.
        const int sx = std::clamp(static_cast<int>((u + 1) * 0.5f * static_cast<float>(picture->width)), 0, picture->width - 1);
        const int sy = std::clamp(static_cast<int>((v + 1) * 0.5f * static_cast<float>(picture->height)), 0, picture->height - 1);
        colour = &picture->pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(picture->width) + static_cast<std::size_t>(sx)) * 3];
      } else if (u * u + v * v > 1) {
        continue;
      }
      std::uint8_t* out = &current_->pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3];
      std::copy(colour, colour + 3, out);
      // Both buffers have the same layout, so the offset in one serves for the other. Writing the
      // base as well keeps this paint when a preview over it is removed.
      if (!preview) std::copy(colour, colour + 3, &base_[static_cast<std::size_t>(out - current_->pixels.data())]);
    }
  }
  if (!preview) return;
  // Grows to one box around the frame's previews. Pixels between them equal the base, so restoring
  // them changes nothing.
  if (hasPreview_) {
    previewX0_ = std::min(previewX0_, x0);
    previewY0_ = std::min(previewY0_, y0);
    previewX1_ = std::max(previewX1_, x1);
    previewY1_ = std::max(previewY1_, y1);
  } else {
    previewX0_ = x0, previewY0_ = y0, previewX1_ = x1, previewY1_ = y1;
  }
  hasPreview_ = true;
  previewFrame_ = frame;
}

// Makes everything now shown permanent, previews included, and returns the live picture rather
// than a copy.
std::shared_ptr<Texture> PaintableTexture::CopyCurrentToBase() {
  if (!current_) return nullptr;
  base_ = current_->pixels;
  hasPreview_ = false;
  return current_;
}

void PaintableTexture::LateUpdate() {
  // A preview drawn in frame 7 outlasts that frame's update and goes in frame 8, unless it was
  // drawn again by then.
  if (hasPreview_ && previewFrame_ < world().time().frameCount) RestorePreviewArea();
}

}  // namespace paint
