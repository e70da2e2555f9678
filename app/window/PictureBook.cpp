/*
 * Supplies the picture for an interface object, chosen from its name, components and sprite, and
 * keeps each under a key that tells its looks apart. For picks the picture; a miss either draws it
 * at once, cuts it from a paint skin, or queues a 3D scene whose target name the picture carries.
 * Each frame needs NextFrame to reset the render budget and drop pictures no longer asked for, and
 * TakeRenders to hand the queued scenes on. A null answer can mean that there is no picture or
 * that its render must wait for a later frame.
 */
#include "app/window/PictureBook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "app/SceneSource.h"
#include "app/window/pictures/Drawings.h"
#include "content/PaintPictures.h"
#include "frame/ModificationColorID.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "frame/UIPopupConfirm.h"
#include "frame/VehicleCatalogue.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/CarShopShared.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/paint/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AchievementManager.h"
#include "services/AchievementsID.h"
#include "services/UIDailyReward.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Vector3;

// Pictures no frame asked for in this many frames are let go; the renderer keeps a render's
// target longer, so one asked for again is never shown before it is drawn again.
constexpr std::uint64_t kForgetFrames = render::kKeptTargetFrames / 2;
// A list shown at once asks for many renders: a few a frame keep that frame short, the rest
// follow in the next frames.
constexpr std::size_t kRendersPerFrame = 6;
constexpr int kCarWidth = 320, kCarHeight = 180;
constexpr int kPartSide = 192;
constexpr int kDrawnSide = 128;
constexpr float kFieldOfView = 24;
// Over 1 the eye stands a little nearer than an exact fit, so the framed box may pass the
// picture's edge by up to 5%.
constexpr float kCarFill = 1.05f;
// A soft backdrop a little lighter than the cards the renders sit on.
constexpr Color kBackdrop{0.17f, 0.21f, 0.3f, 1};
// The wheel colours by their place in a wheel's colour set, as the parts panel shows them.
constexpr std::array<Color, 4> kRims = {{{0.78f, 0.79f, 0.82f, 1}, {0.08f, 0.08f, 0.09f, 1}, {0.16f, 0.45f, 0.9f, 1},
                                         {0.9f, 0.22f, 0.21f, 1}}};
// Parts in a strong paint of their own, clear on light tiles and dark ones.
constexpr Color kPartPaint{0.86f, 0.24f, 0.18f, 1};
constexpr Color kRimPaint{0.9f, 0.91f, 0.94f, 1};

// 7 is the length of the prefix, so at least one character must follow; For reads the number from
// there.
bool IsAvatarName(std::string_view name) { return name.rfind("Avatar_", 0) == 0 && name.size() > 7; }

// Searches only the components on the object itself and returns the first that is of type T or
// derived from it, else null.
template <class T>
const T* Own(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<const T*>(c.get())) return t;
  }
  return nullptr;
}

// The view that frames the box wholly, from the side `azimuth` degrees round from the front
// towards +x and `elevation` degrees above it.
render::View Framing(const Vector3& centre, const Vector3& size, float azimuth, float elevation, float aspect, float fill) {
  render::View view;
  view.fieldOfView = kFieldOfView;
  view.nearClip = 0.05f;
  view.farClip = 200;
  const float az = azimuth * 3.14159265f / 180, el = elevation * 3.14159265f / 180;
  // An azimuth of 0 puts the eye towards +z and 90 towards +x; the cosine of the elevation
  // shortens the level part so that the direction keeps length 1.
  const Vector3 toEye{std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)};
  // The camera looks back against that direction, hence the minus signs: an eye at azimuth 90
  // gives a yaw of -90.
  const float yaw = std::atan2(-toEye.x, -toEye.z) * 180 / 3.14159265f;
  view.rotation = engine::Quaternion::Euler(elevation, yaw, 0);
  const Vector3 right = view.rotation * Vector3{1, 0, 0}, up = view.rotation * Vector3{0, 1, 0};
  const Vector3 forward = view.rotation * Vector3{0, 0, 1};
  // Half the picture's height and width at distance 1. For 24 degrees and a fill of 1.05 the
  // height is about 0.223, and at 16:9 the width 0.397.
  const float tv = std::tan(kFieldOfView * 3.14159265f / 360) * fill, th = tv * aspect;
  float distance = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the number choose the signs: corner 5 is +x, -y, +z.
    const Vector3 c{(corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y, (corner & 4 ? 0.5f : -0.5f) * size.z};
    const float x = c.x * right.x + c.y * right.y + c.z * right.z, y = c.x * up.x + c.y * up.y + c.z * up.z;
    const float z = c.x * forward.x + c.y * forward.y + c.z * forward.z;
    // A corner is inside while |x| is at most (distance + z) * th, which is solved here for
    // distance. With x 1, z -0.5 and th 0.4 it asks for 3. The greatest value holds all eight
    // corners.
    distance = std::max({distance, std::fabs(x) / th - z, std::fabs(y) / tv - z});
  }
  view.position = centre - forward * distance;
  return view;
}

render::Scene3D PictureScene(std::string target, int width, int height, Color clear) {
  render::Scene3D scene;
  scene.target = std::move(target);
  scene.targetWidth = width;
  scene.targetHeight = height;
  // The longest interval an int can hold, so a still picture is not rendered again every few
  // frames.
  scene.renewEveryFrames = std::numeric_limits<int>::max();
  scene.clear = clear;
  scene.sun.direction = {0.45f, -1, -0.35f};
  scene.sun.intensity = 1.05f;
  scene.ambient = 0.6f;
  return scene;
}

// The part's meshes' box.
bool Bounds(const std::vector<std::shared_ptr<const render::MeshData>>& meshes, Vector3& centre, Vector3& size) {
  // Started inside out, so the first vertex sets both ends. Null meshes are skipped, and without a
  // single vertex the result is false and the outputs stay untouched.
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  bool any = false;
  for (const auto& mesh : meshes) {
    if (!mesh) continue;
    for (const render::Vertex& v : mesh->vertices) {
      const float p[3] = {v.position.x, v.position.y, v.position.z};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
      any = true;
    }
  }
  if (!any) return false;
  centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  size = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  return true;
}

render::MaterialValues Material(Color colour, float metallic, float reflection, bool unlit = false) {
  render::MaterialValues m;
  m.colour = colour;
  m.metallic = metallic;
  m.reflection = reflection;
  m.unlit = unlit;
  return m;
}

std::string Hex(const Color& c) {
  char text[40];
  // Each channel is clamped and rounded: 0.5 becomes 128, written 80. Alpha is left out, so
  // colours that differ only there, or by less than a step, share a key.
  std::snprintf(text, sizeof text, "%02x%02x%02x", static_cast<int>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f),
                static_cast<int>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f), static_cast<int>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f));
  return text;
}

// Matches a part of the vehicle's enum name and returns the first record that holds it. An empty
// part is refused because it would match every name. The pointer leads into the dataset.
const VehicleData* RecordNamed(std::string_view part) {
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset || part.empty()) return nullptr;
  for (const VehicleData& record : dataset->currentVehicleDataset.VehicleData) {
    if (engine::EnumName(record.vehicleID).find(part) != std::string_view::npos) return &record;
  }
  return nullptr;
}

// The car a daily reward's day gives, when the object is that day's card.
const VehicleData* DayCar(const engine::GameObject& object) {
  // The day's card must be a direct child of the object with the daily reward; a day of that name
  // without an active car reward gives null.
  const engine::Transform* parent = object.transform().parent();
  const UIDailyReward* daily = parent ? Own<UIDailyReward>(parent->gameObject()) : nullptr;
  if (!daily) return nullptr;
  for (const UIDailyReward::Day& day : daily->daySettings) {
    if (day.Name == object.name && day.RewardCarActive) return RecordNamed(day.RewardCarName);
  }
  return nullptr;
}

// The car the buy confirmation asks about, when the object is that popup's own picture.
const VehicleData* BuyConfirmCar(const engine::GameObject& object) {
  const UIPopupConfirm* confirm = Own<UIPopupConfirm>(object);
  const LanguageManager* texts = LanguageManager::Instance.get();
  const ui::Text* header = confirm ? confirm->HeaderText.get() : nullptr;
  // The popup is told from other confirmations by its header being exactly the buy text. An empty
  // text is refused first, or a popup with an empty header would match.
  if (!header || !texts || texts->HeaderCarBuyText.empty() || header->text != texts->HeaderCarBuyText) return nullptr;
  return CarShopShared::BrowsedRecord();
}

bool IsModeCard(const std::string& name) {
  return name == "ModeCareer" || name == "ModeDrift" || name == "ModeFree" || name == "ModeMods";
}

}  // namespace

// Call once per frame, before pictures are asked for: it renews the render budget and moves the
// age count on. An entry goes once more than kForgetFrames frames have passed since it was last
// asked for.
void PictureBook::NextFrame() {
  ++frame_;
  rendersThisFrame_ = 0;
  std::erase_if(entries_, [this](const auto& e) { return frame_ - e.second.lastAsked > kForgetFrames; });
}

// Each queued scene is handed over once. The kept entries go on naming its target, so asking for
// the same picture again queues nothing new.
void PictureBook::TakeRenders(std::vector<render::Scene3D>& scenes) {
  for (render::Scene3D& scene : pending_) scenes.push_back(std::move(scene));
  pending_.clear();
}

const ShownPicture* PictureBook::Kept(const std::string& key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  // Looking a picture up counts as asking for it and puts off its removal.
  found->second.lastAsked = frame_;
  return &found->second.shown;
}

const ShownPicture* PictureBook::Keep(const std::string& key, ShownPicture shown) {
  Entry& entry = entries_[key];
  entry.shown = std::move(shown);
  entry.lastAsked = frame_;
  // The pointer leads into the kept entry, so it is good only while that entry stays; do not hold
  // it past a NextFrame.
  return &entry.shown;
}

// The draw function runs only when the key is not kept, so whatever changes the drawing must be
// part of the key or an old picture will be shown.
const ShownPicture* PictureBook::Drawing(const std::string& key, float aspect, bool onTile,
                                         const std::function<render::Picture()>& draw) {
  if (const ShownPicture* kept = Kept(key)) return kept;
  ShownPicture shown;
  shown.drawing = std::make_shared<const render::Picture>(draw());
  shown.aspect = aspect;
  shown.onTile = onTile;
  ++drawings_;
  return Keep(key, std::move(shown));
}

const ShownPicture* PictureBook::Render(const std::string& key, render::Scene3D scene, bool onTile) {
  // Over budget nothing is queued or kept, so the next request for the key tries again in a later
  // frame.
  if (rendersThisFrame_ >= kRendersPerFrame) return nullptr;
  ++rendersThisFrame_;
  ShownPicture shown;
  shown.render = "picture/" + key;
  shown.aspect = static_cast<float>(scene.targetWidth) / static_cast<float>(std::max(1, scene.targetHeight));
  shown.onTile = onTile;
  // The scene renders into the very name the shown picture carries; that name is the only link
  // between the two.
  scene.target = shown.render;
  pending_.push_back(std::move(scene));
  ++renders_;
  return Keep(key, std::move(shown));
}

std::shared_ptr<const paint::Texture> PictureBook::Skin(int colour) {
  auto found = skins_.find(colour);
  if (found != skins_.end()) return found->second;
  std::shared_ptr<const paint::Texture> skin = content::MakeSkinPicture(static_cast<ModificationColorID>(colour));
  if (skin && !skin->HasPixels()) skin = nullptr;
  // A null skin is stored too, so a colour without a picture is not made again on each request.
  // NextFrame does not clear these.
  return skins_.emplace(colour, std::move(skin)).first->second;
}

std::shared_ptr<const paint::Texture> PictureBook::SkinSample(const std::shared_ptr<const paint::Texture>& skin) {
  if (!skin || !skin->HasPixels()) return nullptr;
  // The middle of the very picture the car wears, at the scale a stretch of the car shows it:
  // the whole picture shrunk into a tile blurs its small marks into other colours.
  constexpr float kShare = 0.4f;
  // For a skin of 256 by 256 the side is 102, starting at 77, 77. At least one pixel is taken.
  const int side = std::max(1, static_cast<int>(static_cast<float>(std::min(skin->width, skin->height)) * kShare));
  const int x0 = (skin->width - side) / 2, y0 = (skin->height - side) / 2;
  auto sample = std::make_shared<paint::Texture>(skin->name + "/tile", side, side);
  sample->pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 3);
  for (int y = 0; y < side; ++y) {
    // Three bytes a pixel. Rows are copied one at a time because the source's rows are longer than
    // the sample's.
    const std::uint8_t* from = &skin->pixels[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(skin->width) +
                                              static_cast<std::size_t>(x0)) * 3];
    std::copy(from, from + static_cast<std::ptrdiff_t>(side) * 3,
              &sample->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) * 3]);
  }
  return sample;
}

const ShownPicture* PictureBook::CarOf(const VehicleData& record) {
  const Modification& m = record.modification;
  Color paint = m.currentColorMainColor;
  paint.a = 1;
  // A record without a positive reflection value is shown with 0.5.
  const float reflection = m.currentColorReflectionValue > 0 ? m.currentColorReflectionValue : 0.5f;
  std::optional<ModificationColorID> skin;
  // A name that is no colour of the enum leaves the skin empty, and the car then shows its plain
  // paint. Unknown spoiler and roof names likewise add no part, and an unknown wheel name falls
  // back to the model's default wheel.
  if (m.ColorSkinActive) skin = engine::EnumFromName<ModificationColorID>(m.CurrentColorName);
  const auto wheel = engine::EnumFromName<ModificationWheelID>(m.CurrentWheelName);
  const auto spoiler = engine::EnumFromName<ModificationSpoilerID>(m.CurrentSpoilerName);
  const auto roof = engine::EnumFromName<ModificationRoofID>(m.CurrentRoofName);
  const bool neon = !m.CurrentNeonName.empty();
  // Clamped because it indexes kRims below; an index out of range takes the nearest end.
  const int rim = std::clamp(m.wheelColorMaterialIndex, 0, static_cast<int>(kRims.size()) - 1);
  // One render per car and look: anything that changes the car's picture is in its key.
  std::string key = "car/" + std::string(engine::EnumName(record.vehicleID)) + "/" + Hex(paint) + "/" +
                    std::to_string(static_cast<int>(reflection * 100)) + "/" + (skin ? m.CurrentColorName : "") + "/" +
                    m.CurrentWheelName + "/" + std::to_string(rim) + "/" + m.CurrentSpoilerName + "/" + m.CurrentRoofName +
                    (m.CurrentRoofDoubleSidedActive ? "x2" : "") + "/" + (neon ? Hex(m.CurrentNeonColor) : "");
  if (const ShownPicture* kept = Kept(key)) return kept;
  // Render tests the budget too, but testing here saves building the car's meshes only to throw
  // them away.
  if (rendersThisFrame_ >= kRendersPerFrame) return nullptr;

  CarLook car;
  car.model = CatalogueCarModel(static_cast<int>(record.vehicleID));
  car.bodyShown = true;
  car.paint = paint;
  car.reflection = reflection;
  if (skin) car.decal = Skin(static_cast<int>(*skin));
  const shapes::CarBodyShape& s = cars_.BodyOf(car.model, car.bodyWidth).shape;
  const float radius = 0.34f;
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      CarWheel w;
      w.model = wheel ? static_cast<int>(*wheel) : car.model.defaultWheel;
      w.radius = radius;
      // A body 1.8 wide and 4.2 long puts the wheels at 0.76 to each side and 1.25 to each end.
      // Their centres are one radius up, so they touch the ground at height 0.
      w.pose.position = {side * (s.width / 2 - 0.14f), radius, end * (s.length / 2 - 0.85f)};
      // Wheels on the negative side are turned half round so that their outer face points away
      // from the car.
      if (side < 0) w.pose.rotation = engine::Quaternion::Euler(0, 180, 0);
      w.rim = kRims[static_cast<std::size_t>(rim)];
      car.wheels.push_back(w);
    }
  }
  auto part = [&](bool isSpoiler, int model, float x) {
    CarPart p;
    p.spoiler = isSpoiler;
    p.model = model;
    p.mountX = x;
    p.coat = paint;
    car.parts.push_back(p);
  };
  if (spoiler) part(true, static_cast<int>(*spoiler), 0);
  // A doubled roof part is the same model mounted twice, 0.4 to either side of the middle.
  if (roof && m.CurrentRoofDoubleSidedActive) {
    part(false, static_cast<int>(*roof), -0.4f);
    part(false, static_cast<int>(*roof), 0.4f);
  } else if (roof) {
    part(false, static_cast<int>(*roof), 0);
  }
  car.blobs.push_back({{0, 0.005f, 0}, false, {0, 0, 0, 0.5f}, 0});
  // The neon's patch lies slightly above the dark one at 0.005, so the two do not share a plane.
  if (neon) car.blobs.push_back({{0, 0.01f, 0}, true, m.CurrentNeonColor, 0});

  render::Scene3D scene = PictureScene({}, kCarWidth, kCarHeight, kBackdrop);
  cars_.Draw(car, scene.meshes, nullptr);
  const float aspect = static_cast<float>(kCarWidth) / kCarHeight;
  // The box framed is a little smaller than the body, 90% of its height and 95% of its length,
  // which brings the car closer. It is seen from 38 degrees round and 14 above.
  scene.view = Framing({0, s.height * 0.5f, 0}, {s.width, s.height * 0.9f, s.length * 0.95f}, 38, 14, aspect, kCarFill);
  return Render(key, std::move(scene), true);
}

// Tries a shop card, then a daily reward's card, then the buy popup. The last two copy the car's
// picture with other placement flags under a key of their own, so one render serves all three.
const ShownPicture* PictureBook::Car(const engine::GameObject& object) {
  if (Own<UICarShopVehiclePrefab>(object)) {
    const VehicleData* record = RecordNamed(object.name);
    return record ? CarOf(*record) : nullptr;
  }
  if (object.name.rfind("Day", 0) == 0) {
    const VehicleData* record = DayCar(object);
    // Asked on every call, even when the day's copy is already kept: this keeps the car's own
    // entry fresh. While its render waits for budget this is null, and so is the day's picture.
    const ShownPicture* card = record ? CarOf(*record) : nullptr;
    if (!card) return nullptr;
    // The same render, under the day's texts.
    const std::string key = "day/" + card->render;
    if (const ShownPicture* kept = Kept(key)) return kept;
    ShownPicture day = *card;
    day.belowTexts = true;
    return Keep(key, std::move(day));
  }
  const VehicleData* record = BuyConfirmCar(object);
  const ShownPicture* card = record ? CarOf(*record) : nullptr;
  if (!card) return nullptr;
  // The same render, heading the popup instead of filling a card's picture place.
  const std::string key = "heading/" + card->render;
  if (const ShownPicture* kept = Kept(key)) return kept;
  ShownPicture heading = *card;
  heading.onTile = false;
  heading.heading = true;
  return Keep(key, std::move(heading));
}

const ShownPicture* PictureBook::Part(const std::string& sprite, const ui::Image& image) {
  const DefaultModifications& parts = content::BuiltInVehicleCatalogue().defaultModifications;
  enum class Kind { None, Spoiler, Roof, Wheel, Neon } kind = Kind::None;
  int model = 0;
  // The lists are searched to their ends, so the last entry with this sprite name settles the kind
  // and the model.
  for (const Spoilers& p : parts.spoilerSystem.spoilers) {
    if (p.ResourcesSpriteName == sprite) kind = Kind::Spoiler, model = static_cast<int>(p.modificationSpoilerID);
  }
  for (const Roofs& p : parts.roofSystems.roofs) {
    if (p.ResourcesSpriteName == sprite) kind = Kind::Roof, model = static_cast<int>(p.modificationRoofID);
  }
  for (const Wheels& p : parts.wheelSystem.wheels) {
    if (p.ResourcesSpriteName == sprite) kind = Kind::Wheel, model = static_cast<int>(p.modificationWheelID);
  }
  for (const Neons& p : parts.neonSystems.neons) {
    if (p.ResourcesSpriteName == sprite) kind = Kind::Neon;
  }
  if (kind == Kind::None) return nullptr;
  if (kind == Kind::Neon) {
    // A neon has no mesh here: it is drawn at once in the image's own colour and takes nothing
    // from the render budget.
    const Color glow{image.color.r, image.color.g, image.color.b, 1};
    return Drawing("neon/" + Hex(glow), 1, true, [glow] { return pictures::Neon(glow, kDrawnSide, kDrawnSide); });
  }
  const std::string key = (kind == Kind::Spoiler ? "spoiler/" : kind == Kind::Roof ? "roof/" : "wheel/") + std::to_string(model);
  if (const ShownPicture* kept = Kept(key)) return kept;
  // Tested before the meshes are built, as for the cars.
  if (rendersThisFrame_ >= kRendersPerFrame) return nullptr;
  const shapes::PartMeshes meshes = kind == Kind::Spoiler ? shapes::PartMeshes::Spoiler(model)
                                    : kind == Kind::Roof  ? shapes::PartMeshes::Roof(model)
                                                          : shapes::PartMeshes::Wheel(model, 0.34f);
  Vector3 centre, size;
  // A part without vertices has no box to frame, so it gets no picture.
  if (!Bounds({meshes.paint, meshes.bare, meshes.lamps}, centre, size)) return nullptr;
  // See-through round the part: the tile's own colour shows behind it.
  // Wheels square; spoilers and roofs, wide and low, in a wide picture.
  const bool isWheel = kind == Kind::Wheel;
  // Wheels are 192 by 192; the others 256 by 160.
  const int width = isWheel ? kPartSide : kPartSide * 4 / 3, height = isWheel ? kPartSide : kPartSide * 5 / 6;
  render::Scene3D scene = PictureScene({}, width, height, {kBackdrop.r, kBackdrop.g, kBackdrop.b, 0});
  const Color paint = isWheel ? kRimPaint : kPartPaint;
  auto push = [&](const std::shared_ptr<const render::MeshData>& mesh, const render::MaterialValues& material) {
    // A part may lack some of its meshes; those are left out.
    if (mesh) scene.meshes.push_back({mesh, {}, material, 0});
  };
  // Bare carbon a step lighter than on the car, so it shows on a dark tile.
  push(meshes.paint, Material(paint, 0.3f, 0.6f));
  push(meshes.bare, Material(isWheel ? Color{0.1f, 0.1f, 0.11f, 1} : Color{0.42f, 0.44f, 0.48f, 1}, 0, 0));
  push(meshes.lamps, isWheel ? Material({0.18f, 0.18f, 0.2f, 1}, 0, 0) : Material({1, 0.95f, 0.75f, 1}, 0, 0, true));
  // Wheels from their outer face, a little turned; spoilers from behind and above; roofs from
  // a rear corner, where a fin or a scoop shows its length instead of its thin edge.
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  scene.view = isWheel               ? Framing(centre, size, 70, 10, aspect, 1.05f)
               : kind == Kind::Roof ? Framing(centre, size, 135, 28, aspect, 1.05f)
                                    : Framing(centre, size, 196, 30, aspect, 1.1f);
  // Lit from over the viewer's shoulder: the face the picture shows is the lit one.
  const Vector3 ahead = scene.view.rotation * Vector3{0, 0, 1};
  scene.sun.direction = {ahead.x + 0.3f, ahead.y - 0.6f, ahead.z};
  return Render(key, std::move(scene), true);
}

// Answers from the name alone and builds nothing. True does not promise a picture at once, since
// For may give null while a part's render waits.
bool PictureBook::Draws(const std::string& sprite) {
  if (IsAvatarName(sprite) || engine::EnumFromName<AchievementsID>(sprite)) return true;
  if (sprite == "LoadingCityDay" || sprite == "LoadingCityNight" || sprite == "LoadingGarage" || sprite == "LoadingParking") {
    return true;
  }
  const DefaultModifications& parts = content::BuiltInVehicleCatalogue().defaultModifications;
  for (const Spoilers& p : parts.spoilerSystem.spoilers) {
    if (p.ResourcesSpriteName == sprite) return true;
  }
  for (const Roofs& p : parts.roofSystems.roofs) {
    if (p.ResourcesSpriteName == sprite) return true;
  }
  for (const Wheels& p : parts.wheelSystem.wheels) {
    if (p.ResourcesSpriteName == sprite) return true;
  }
  for (const Neons& p : parts.neonSystems.neons) {
    if (p.ResourcesSpriteName == sprite) return true;
  }
  for (const Colors& c : parts.colorSystem.colors) {
    if (c.SpriteColorUIShow == sprite) return true;
  }
  return sprite.rfind("UI_DecalCategory_", 0) == 0 || sprite.rfind("SeasonUnlockBG_", 0) == 0 ||
         sprite == "NotificationBadge" || sprite == "NotificationDefault";
}

// What the object is goes before its sprite: cars, mode cards and wheel colours are settled first,
// and only then is a named sprite required. The first test that fits decides, and each kind has
// its own key prefix so that keys of different kinds cannot meet.
const ShownPicture* PictureBook::For(const engine::GameObject& object, const ui::Image& image) {
  if (const ShownPicture* car = Car(object)) return car;
  if (IsModeCard(object.name) && Own<ui::Button>(object)) {
    const std::string mode = object.name;
    const std::string key = "mode/" + mode;
    if (const ShownPicture* kept = Kept(key)) return kept;
    // Across the card's top: the title under it names the mode.
    ShownPicture shown;
    // Kept by hand rather than through Drawing, which does not set headsCard. 288 by 180 is the
    // aspect of 1.6 given below.
    shown.drawing = std::make_shared<const render::Picture>(pictures::ModeCard(mode, 288, 180));
    shown.aspect = 1.6f;
    shown.onTile = true;
    shown.headsCard = true;
    ++drawings_;
    return Keep(key, std::move(shown));
  }
  if (object.name.rfind("WheelColor_", 0) == 0 && Own<ui::Button>(object)) {
    const Color colour{image.color.r, image.color.g, image.color.b, 1};
    return Drawing("swatch/" + Hex(colour), 1, false, [colour] { return pictures::Swatch(colour, 64); });
  }
  if (!image.sprite || image.sprite->name.empty()) return nullptr;
  const std::string& sprite = image.sprite->name;
  if (IsAvatarName(sprite)) {
    // Reads the digits after the prefix; a rest that does not start with a number gives 0.
    const int number = std::atoi(sprite.c_str() + 7);
    return Drawing("avatar/" + sprite, 1, false, [number] { return pictures::Avatar(number, kDrawnSide); });
  }
  if (const auto badge = engine::EnumFromName<AchievementsID>(sprite)) {
    // Being done is part of the key, so a badge is drawn anew once its counter reaches the target.
    // Without an achievement manager it shows as not done.
    bool done = false;
    if (const AchievementManager* badges = AchievementManager::Instance.get()) {
      for (const Achievements& a : badges->currentAchievementDataset.achievements) {
        if (a.achievementsID == *badge) done = a.AchievementCurrentCounter >= a.AchievementTargetCounter;
      }
    }
    return Drawing("badge/" + sprite + (done ? "/done" : ""), 1, false,
                   [sprite, done] { return pictures::Badge(sprite, done, kDrawnSide); });
  }
  if (sprite == "LoadingCityDay" || sprite == "LoadingCityNight" || sprite == "LoadingGarage" || sprite == "LoadingParking") {
    return Drawing("slide/" + sprite, 16.0f / 9, false, [sprite] { return pictures::LoadingSlide(sprite, 1280, 720); });
  }
  if (const ShownPicture* part = Part(sprite, image)) return part;
  if (sprite.rfind("SeasonUnlockBG_", 0) == 0) {
    // 15 is the length of the prefix; the number after it is the season.
    const int season = std::atoi(sprite.c_str() + 15);
    return Drawing("season/" + sprite, 16.0f / 9, false, [season] { return pictures::SeasonUnlock(season, 960, 540); });
  }
  if (sprite == "NotificationBadge" || sprite == "NotificationDefault") {
    const bool badge = sprite == "NotificationBadge";
    return Drawing("news/" + sprite, 1, false, [badge] { return pictures::NotificationIcon(badge, 64); });
  }
  if (sprite.rfind("UI_DecalCategory_", 0) == 0) {
    return Drawing("decals/" + sprite, 1, true, [sprite] { return pictures::DecalCategory(sprite, 64); });
  }
  const ColorSystem& paints = content::BuiltInVehicleCatalogue().defaultModifications.colorSystem;
  for (const Colors& colours : paints.colors) {
    if (colours.SpriteColorUIShow != sprite) continue;
    if (!colours.GoldColorActive) {
      // A paint of the palette: its colours, as its material gives them to the car.
      Color main = colours.FreeColorUIShow, outer = main;
      const auto material = std::dynamic_pointer_cast<const paint::Material>(
          engine::Resources::Load("Coating/" + std::string(engine::EnumName(colours.modificationColorID))));
      const ColorShaderProperties& names = paints.currentColorShaderProperties;
      if (material && material->HasProperty(names.ShaderMainColorString)) main = material->GetColor(names.ShaderMainColorString);
      if (material && material->HasProperty(names.ShaderOuterColorString)) outer = material->GetColor(names.ShaderOuterColorString);
      main.a = outer.a = 1;
      return Drawing("paint/" + sprite, 1, false, [main, outer] { return pictures::Swatch(main, outer, 64); });
    }
    const std::string key = "skin/" + sprite;
    if (const ShownPicture* kept = Kept(key)) return kept;
    ShownPicture shown;
    // The sample is cut from the same cached skin the car renders wear, so tile and car agree. A
    // colour without a skin returns null and is not kept here, but Skin remembers the miss.
    shown.texture = SkinSample(Skin(static_cast<int>(colours.modificationColorID)));
    if (!shown.texture) return nullptr;
    shown.onTile = true;
    return Keep(key, std::move(shown));
  }
  return nullptr;
}

}  // namespace app
