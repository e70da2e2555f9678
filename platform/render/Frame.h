#pragma once
// What one drawn frame shows, as plain data: built from the scene by the window front end,
// drawn by the renderer. Nothing here touches the game; drawing never changes game state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"

namespace render {

struct Vertex {
  engine::Vector3 position{};
  engine::Vector3 normal{0, 1, 0};
  engine::Vector2 uv{};
};

// Triangles, counter-clockwise seen from the front, in the mesh's own space (metres).
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

struct MaterialValues {
  engine::Color colour = engine::Color::White();
  float metallic = 0;
  float reflection = 0;
  bool unlit = false;  // lamps, screens, the route ribbon: their own colour at any light
  // Multiplied with the colour; pixels uploaded again whenever the texture object changes.
  std::shared_ptr<const paint::Texture> texture;
  // Texture pixels within `cutoutTolerance` (RGB distance, 0 to 1 a channel) of this colour are
  // not drawn: a picture's coat left out, its stickers kept.
  std::optional<engine::Color> cutout;
  float cutoutTolerance = 0.12f;
};

struct Pose {
  engine::Vector3 position{};
  engine::Quaternion rotation{};
  engine::Vector3 scale{1, 1, 1};
};

struct MeshDraw {
  // The same mesh object is uploaded once and kept while some frame still draws it.
  std::shared_ptr<const MeshData> mesh;
  Pose pose;
  MaterialValues material;
  int layer = 0;  // the object's layer: a view draws the layers in its mask
  // Drawn the same frame after frame (scenery): with others like it, solid and untextured, it
  // is merged into a few big meshes by area, made again only when one of them changes.
  bool still = false;
};

struct View {
  engine::Vector3 position{};
  engine::Quaternion rotation{};  // looks along its +z, up along +y
  float fieldOfView = 60;         // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 2000;
  bool orthographic = false;  // a top-down minimap camera
  float orthographicSize = 50;  // half the view's height in metres
  // The picture moved across the window without turning the camera, in halves of the window's
  // width and height (-0.5, 0: the middle of the view a quarter of the width left of centre).
  float shiftX = 0, shiftY = 0;
  int layerMask = ~0;
};

struct DirectionalLight {
  engine::Vector3 direction{0.3f, -1, 0.4f};  // where the light travels
  engine::Color colour = engine::Color::White();
  float intensity = 1;
};

// A headlight: a cone from a point.
struct SpotLight {
  engine::Vector3 position{};
  engine::Vector3 direction{0, 0, 1};
  float angle = 40;  // full cone, degrees
  float range = 30;
  engine::Color colour = engine::Color::White();
  float intensity = 1;
};

// An offscreen picture that no frame draws or shows for this many frames is let go.
inline constexpr std::uint64_t kKeptTargetFrames = 300;

struct Scene3D {
  View view;
  // Empty: the window. A name: an offscreen picture (the minimap) that a Quad2D shows by name.
  std::string target;
  int targetWidth = 256, targetHeight = 256;
  // An offscreen picture is drawn again once this many frames have passed since it last was
  // (1: every frame); in between it keeps its picture.
  int renewEveryFrames = 1;
  engine::Color clear{0.55f, 0.7f, 0.85f, 1};
  DirectionalLight sun;
  float ambient = 0.35f;
  std::vector<SpotLight> spots;
  std::vector<MeshDraw> meshes;
};

// RGBA rows from the top: a window's read-back, or a picture drawn once for the interface.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// 2D items in window pixels from the top left, drawn in order over the 3D scenes.
struct Quad2D {
  engine::Rect rect;  // before rotation
  engine::Color colour = engine::Color::White();
  std::shared_ptr<const paint::Texture> texture;  // none: a plain colour
  std::string renderTarget;                       // a Scene3D target's picture instead
  // A drawn picture instead, see-through where its alpha says; its pixels never change, so it
  // is uploaded once while frames keep showing that object.
  std::shared_ptr<const Picture> picture;
  float rotationDegrees = 0;                      // about the pivot, counter-clockwise
  engine::Vector2 pivot{0.5f, 0.5f};              // a fraction of the rect
  float fillAmount = 1;                           // filled images and bars: the left part shown
  engine::Rect clip{0, 0, -1, -1};                // scroll views; a negative width: none
  // The shape: corners rounded by `radius` pixels, the edge blurred over `softness` pixels (a
  // shadow), a border of `borderWidth` pixels in `border` inside the edge (a glow when soft),
  // and a light line along the top edge at `topLight` strength. All 0: a sharp rectangle.
  float radius = 0;
  float softness = 0;
  float borderWidth = 0;
  engine::Color border{0, 0, 0, 0};
  float topLight = 0;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A part of a text drawn its own way.
struct TextRun {
  std::string text;  // UTF-8; line breaks as '\n'
  // None: the text's colour. Its alpha is multiplied by the text colour's, so a fade of the
  // text fades every run.
  std::optional<engine::Color> colour;
  bool bold = false;
  bool italic = false;
  // Pixels; 0: the text's size. A text drawn smaller to fit its box scales its runs alike.
  float size = 0;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct Text2D {
  engine::Rect rect;
  std::string text;  // UTF-8, one style; line breaks as '\n'. With runs: theirs joined.
  float fontSize = 24;  // pixels
  engine::Color colour = engine::Color::Black();
  bool bold = false;
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = true;
  engine::Rect clip{0, 0, -1, -1};
  // Several styles in one text, wrapped and aligned as one. Empty: `text` in one style.
  std::vector<TextRun> runs;
  // Counter-clockwise about the rect's centre.
  float rotationDegrees = 0;
  // Above 0: the text fits its rect. Too big, it is drawn smaller, down to this size; still too
  // big, its last line that fits ends with an ellipsis. Lines then break between words only.
  float leastFontSize = 0;
  // Drawn with the icon face: the text is one or more of its glyphs.
  bool icon = false;
  // Every digit takes the widest digit's advance, so a changing number keeps its width and
  // figures in rows line up.
  bool tabularFigures = false;
};

using Item2D = std::variant<Quad2D, Text2D>;

struct Frame {
  int width = 0, height = 0;        // the window's size in pixels
  std::vector<Scene3D> scenes;      // offscreen ones first, then the window's in camera order
  std::vector<Item2D> overlay;      // the interface, back to front
};

}  // namespace render
