#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"

namespace paint {

class DecalStamp;

// One paintable picture in a material slot of its object's renderer. Once activated the slot
// shows `Current()`: the base (BaseTexture's pixels, or BaseColor where it has none) with this
// frame's preview stamps drawn over it. A preview goes when a later frame ends without it being
// painted again.
class PaintableTexture final : public engine::Component {
 public:
  enum class Coord { First, Second };
  enum class SaveLoad { Manual, Automatic };

  int SlotIndex = 0;
  std::string SlotName = "_MainTex";
  Coord coord = Coord::First;
  int Width = 1024;
  int Height = 1024;
  SaveLoad saveLoad = SaveLoad::Manual;
  engine::Color BaseColor = engine::Color::White();
  std::shared_ptr<const Texture> BaseTexture;

  // Fills the picture from the base and puts it in the slot; false when the slot is missing.
  bool Activate();
  bool Activated() const { return current_ != nullptr; }
  // What the slot shows, preview included; null before activation.
  std::shared_ptr<Texture> Current() const { return current_; }

  // Stamps `stamp` centred on the pixel (px, py), `pixelsPerUnit` pixels to a world unit,
  // clipped to the rectangle `clip` (pixels); a preview only, unless `preview` is false.
  void PaintStamp(const DecalStamp& stamp, float px, float py, float pixelsPerUnit, const engine::Rect& clip,
                  bool preview);
  // What the slot shows becomes the base (the preview stays in it); returns that picture.
  std::shared_ptr<Texture> CopyCurrentToBase();

  void LateUpdate() override;

 private:
  void RestorePreviewArea();

  std::vector<std::uint8_t> base_;
  std::shared_ptr<Texture> current_;
  int previewX0_ = 0, previewY0_ = 0, previewX1_ = -1, previewY1_ = -1;
  std::uint64_t previewFrame_ = 0;
  bool hasPreview_ = false;
};

}  // namespace paint
