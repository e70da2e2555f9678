#pragma once
#include <memory>

#include "frame/ModificationColorID.h"
#include "frame/ModificationDecalID.h"
#include "platform/paint/Texture.h"

namespace content {

// The pictures of the decal and skin catalogues, drawn by code: flags, logos, number roundels,
// flames and tribal patterns, number plates, and full-body skin patterns, each in its own
// colours. RGB rows from the top, named by the id.
constexpr int kDecalPictureSize = 128;
constexpr int kSkinPictureSize = 256;

std::shared_ptr<paint::Texture> MakeDecalPicture(ModificationDecalID id);
// The skin picture of a gold colour; nullptr for the other colours, which are plain paints.
std::shared_ptr<paint::Texture> MakeSkinPicture(ModificationColorID id);

}  // namespace content
