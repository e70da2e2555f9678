#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/shapes/CarDrawer.h"
#include "app/window/shapes/MeshCache.h"
#include "platform/engine/GameObject.h"
#include "platform/paint/Texture.h"
#include "platform/render/Frame.h"

struct VehicleData;
namespace ui {
class Image;
}

namespace app {

// What an interface image shows where the game names a picture it has no pixels for: one of
// these three, made the first time it is asked for and kept while frames keep asking.
struct ShownPicture {
  std::shared_ptr<const render::Picture> drawing;  // drawn by code (avatars, badges, slides)
  std::shared_ptr<const paint::Texture> texture;   // a paint picture the game draws (skins)
  std::string render;                              // an offscreen render's target (cars, parts)
  float aspect = 1;                                // width over height
  // The picture is the image's tile's (a card, a part's tile): it takes the tile's picture
  // place, not the whole tile.
  bool onTile = false;
  // On a tile whose texts come first: below its middle.
  bool belowTexts = false;
  // The picture heads a popup: centred above its title.
  bool heading = false;
  // The picture heads its card: across the card's top.
  bool headsCard = false;
};

// The one place the window looks up an image's picture: by the image's object and sprite name
// and the game state it shows (the car and its look, the badge's progress). Renders of cars
// and parts are handed to the frame once and then shown from their kept target.
class PictureBook {
 public:
  PictureBook() : cars_(cache_) {}
  PictureBook(const PictureBook&) = delete;
  PictureBook& operator=(const PictureBook&) = delete;

  // Null when the design names no picture for the image.
  const ShownPicture* For(const engine::GameObject& object, const ui::Image& image);
  // Whether the book has a picture for an image of that sprite: the check for blank boxes.
  static bool Draws(const std::string& spriteName);
  // Once a frame, before the interface is built: pictures no frame asked for in a while go.
  void NextFrame();
  // The renders made since the last call, to be drawn in this frame's offscreen scenes.
  void TakeRenders(std::vector<render::Scene3D>& scenes);

  // How many renders and drawings were made since the book was opened.
  std::size_t Renders() const { return renders_; }
  std::size_t Drawings() const { return drawings_; }

 private:
  struct Entry {
    ShownPicture shown;
    std::uint64_t lastAsked = 0;
  };
  const ShownPicture* Kept(const std::string& key);
  const ShownPicture* Keep(const std::string& key, ShownPicture shown);
  const ShownPicture* Drawing(const std::string& key, float aspect, bool onTile,
                              const std::function<render::Picture()>& draw);
  const ShownPicture* Render(const std::string& key, render::Scene3D scene, bool onTile);
  const ShownPicture* Car(const engine::GameObject& object);
  const ShownPicture* CarOf(const ::VehicleData& record);
  const ShownPicture* Part(const std::string& sprite, const ui::Image& image);
  // A skin's tile: the middle of the car's picture, as a stretch of the car shows it.
  static std::shared_ptr<const paint::Texture> SkinSample(const std::shared_ptr<const paint::Texture>& skin);
  std::shared_ptr<const paint::Texture> Skin(int colour);

  shapes::MeshCache cache_;
  shapes::CarDrawer cars_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<int, std::shared_ptr<const paint::Texture>> skins_;
  std::vector<render::Scene3D> pending_;
  std::uint64_t frame_ = 0;
  std::size_t renders_ = 0, drawings_ = 0;
  std::size_t rendersThisFrame_ = 0;
};

}  // namespace app
