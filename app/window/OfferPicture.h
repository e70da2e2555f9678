#pragma once
// The store's offers as picture cards: each card's picture at its left, a tile with the mark of
// what it offers (a video to watch, a page to follow).
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// Drawn over the card's own box, when the object is one of the store's offer cards.
void DrawOfferPicture(const InterfaceBox& b, std::vector<render::Item2D>& items);

// Each offer card's words and button laid in the room right of its picture, clear of it, and its
// button a pill with room for its words on one line at the label size.
void FitOfferCards(InterfaceLayout& layout);

}  // namespace app
