#pragma once
#include <vector>

#include "frame/ColorPalette.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

// One group of a screen's images painted with one palette slot.
struct ImageLists {
  ColorPalette colorPalette = ColorPalette::DarkBlue;
  std::vector<engine::Ref<ui::Image>> images;
};

// A screen's palette lists, painted in order by its refresh.
struct GUISkin {
  std::vector<ImageLists> imageLists;
};
