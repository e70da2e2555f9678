#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cmath>
#include <map>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/render/Gl.h"
#include "platform/render/Matrix4.h"
#include "platform/render/MeshCache.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/PoseGroups.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Shaders.h"
#include "platform/render/StillBatches.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace render {

namespace {

// The interface's face, the fallback for the glyphs it lacks, and the icon face.
constexpr const char* kRegularFont = "/usr/share/fonts/opentype/inter/Inter-Medium.otf";
constexpr const char* kBoldFont = "/usr/share/fonts/opentype/inter/Inter-Bold.otf";
constexpr const char* kFallbackRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kIconFont = "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf";
// How long something no frame uses stays on the GPU.
constexpr std::uint64_t kIdleFrames = 300;
constexpr std::uint64_t kIdleTextFrames = 120;
// Every frame asks again for the merged parts of each pose, in view or not: one no frame asked for
// has changed or gone, and a part whose colour changes every frame must not leave a copy each time.
constexpr std::uint64_t kIdleGroupFrames = 2;
constexpr int kMaxTargetSide = 4096;

float Length(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
engine::Vector3 Normalised(const engine::Vector3& v, const engine::Vector3& fallback) {
  const float n = Length(v);
  return n > 1e-6f && std::isfinite(n) ? v * (1 / n) : fallback;
}

// Blended at this alpha over an 8-bit picture, a colour changes no pixel of it: a fade that has
// all but ended still costs a whole window of blending for nothing.
bool Unseen(float alpha) { return !(alpha * 255 >= 0.5f); }

// A box wholly outside the window or its clip (a list's rows scrolled away) changes no pixel.
// The scissor takes whole pixels round the clip, hence the pixel of slack.
bool OutOfSight(float x, float y, float width, float height, const engine::Rect& clip, int windowWidth,
                int windowHeight) {
  float left = 0, top = 0, right = static_cast<float>(windowWidth), bottom = static_cast<float>(windowHeight);
  if (clip.width >= 0) {
    left = std::max(left, clip.x - 1);
    top = std::max(top, clip.y - 1);
    right = std::min(right, clip.x + clip.width + 1);
    bottom = std::min(bottom, clip.y + std::max(clip.height, 0.0f) + 1);
  }
  return x + width <= left || y + height <= top || x >= right || y >= bottom;
}

bool InMask(int layer, int mask) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

void SetScissor(const engine::Rect& clip, int height) {
  if (clip.width < 0) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  const int x = static_cast<int>(std::floor(clip.x));
  const int top = static_cast<int>(std::floor(clip.y));
  const int right = static_cast<int>(std::ceil(clip.x + clip.width));
  const int bottom = static_cast<int>(std::ceil(clip.y + std::max(clip.height, 0.0f)));
  glScissor(x, height - bottom, std::max(0, right - x), std::max(0, bottom - top));
}

using Planes = std::array<std::array<float, 4>, 6>;

// The view's six planes from its matrix, facing inwards.
Planes ViewPlanes(const Matrix4& viewProjection) {
  Planes planes{};
  for (int i = 0; i < 3; ++i) {
    for (int c = 0; c < 4; ++c) {
      planes[static_cast<std::size_t>(2 * i)][static_cast<std::size_t>(c)] = viewProjection.at(3, c) + viewProjection.at(i, c);
      planes[static_cast<std::size_t>(2 * i + 1)][static_cast<std::size_t>(c)] = viewProjection.at(3, c) - viewProjection.at(i, c);
    }
  }
  for (auto& p : planes) {
    const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (n > 0) {
      for (float& v : p) v /= n;
    }
  }
  return planes;
}

// A sphere wholly outside one plane cannot reach the picture.
bool Outside(const Planes& planes, const engine::Vector3& c, float r) {
  for (const auto& p : planes) {
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return true;
  }
  return false;
}

}  // namespace

struct RendererState {
  ShaderProgram meshProgram;
  // The same with the cutout, for the few materials that leave pixels out.
  ShaderProgram cutoutProgram;
  // Without a picture to sample, for the many materials that have none; matte ones also
  // without the metal and mirror terms, which add nothing to them.
  ShaderProgram plainProgram, plainMatteProgram;
  // Merged still meshes: world-space vertices carrying their own material.
  ShaderProgram batchProgram, batchMatteProgram;
  // The matte ones again lit per vertex, for views in perspective without headlights in them: a
  // top-down view's highlight and a headlight's cone change too fast across the ground's big
  // triangles.
  ShaderProgram plainMatteVertexLitProgram, batchMatteVertexLitProgram;
  // Merged parts sharing a pose: the merged programs placed by that pose.
  ShaderProgram groupProgram, groupMatteProgram, groupMatteVertexLitProgram;
  bool litInVertex = false;  // in the scene being drawn
  // Interface quads: pictured, of one colour, and texts' coverage; the first two again without
  // the shape's work.
  ShaderProgram quadProgram, plainQuadProgram, textProgram, sharpQuadProgram, sharpPlainQuadProgram;
  OverlayBatch overlay;
  GlVertexArray overlayArray;
  GlBuffer overlayVertices, overlayIndices;
  std::size_t overlayVertexRoom = 0, overlayPieceRoom = 0;
  MeshCache meshes;
  StillBatches still;
  PoseGroups groups;
  TextureCache textures;
  TextCache texts{{kRegularFont, kBoldFont, kFallbackRegularFont, kFallbackBoldFont, kIconFont}};
  struct Target {
    RenderTarget target;
    bool drawn = false;
    std::uint64_t lastUsed = 0;
    std::uint64_t lastDrawn = 0;
  };
  std::map<std::string, Target, std::less<>> targets;
  std::uint64_t frame = 0;
  int width = 1, height = 1;

  // The scene's meshes the view can see, in the order they are drawn: solid ones (a draw or a
  // batch of still ones), then see-through ones.
  struct Solid {
    const MeshDraw* draw = nullptr;
    const StillBatch* batch = nullptr;
    const PoseGroup* group = nullptr;  // placed by `draw`'s pose, the first of its parts
  };
  std::vector<Solid> visible;
  std::vector<const MeshDraw*> seeThrough, stillDraws;
  // The scene's groupable draws by pose and layer, for the frame being drawn.
  std::map<std::pair<std::array<std::uint32_t, 10>, int>, std::vector<const MeshDraw*>> byPose;
  std::vector<bool> counted;
  std::size_t drawnMeshes = 0;  // in this frame so far
  std::size_t drawCalls = 0;

  // What every mesh program of the scene being drawn is given alike. A program gets it when the
  // scene first draws with it: most scenes use a few of the programs.
  struct SceneLight {
    Matrix4 viewProjection;
    float ambient = 0;
    engine::Vector3 sun, eye;
    float sunColour[3] = {}, sky[3] = {};
    int spotCount = 0;
    float positions[shaders::kMaxSpots * 3] = {}, directions[shaders::kMaxSpots * 3] = {},
          colours[shaders::kMaxSpots * 3] = {};
    float cosHalf[shaders::kMaxSpots] = {}, ranges[shaders::kMaxSpots] = {};
  };
  SceneLight light;
  std::vector<const ShaderProgram*> lit;  // given this scene's light
  ShaderProgram* used = nullptr;          // in use since the scene began

  void DrawScene(const Scene3D& scene, float aspect);
  void Cull(const Scene3D& scene, const Planes& planes);
  void UseLit(ShaderProgram& program);
  void DrawMeshes(bool transparent);
  void DrawOverlay(const std::vector<Item2D>& overlay);
  void AddQuad(const Quad2D& quad);
  void AddText(const Text2D& text);
  ShaderProgram& OverlayProgram(OverlayShading shading);
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  if (!glGetString(GL_VERSION)) {
    error = "no current OpenGL context";
    return nullptr;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    error = "OpenGL 3.3 is needed, the context has " + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return nullptr;
  }
  std::unique_ptr<Renderer> self(new Renderer());
  self->state_ = std::make_unique<RendererState>();
  RendererState& s = *self->state_;
  // A variant is the same source with a name defined after its version line.
  auto variant = [](std::string source, const char* name) {
    source.insert(source.find('\n') + 1, std::string("#define ") + name + "\n");
    return source;
  };
  const std::string cutoutFragment = variant(shaders::kMeshFragment, "CUTOUT");
  const std::string plainFragment = variant(shaders::kMeshFragment, "PLAIN");
  const std::string batchVertex = variant(shaders::kMeshVertex, "BATCHED");
  const std::string batchFragment = variant(shaders::kMeshFragment, "BATCHED");
  const std::string groupVertex = variant(batchVertex, "POSED");
  const std::string litFragment = variant(shaders::kMeshFragment, "LIT_IN_VERTEX");
  if (!s.meshProgram.Build(shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !s.cutoutProgram.Build(shaders::kMeshVertex, cutoutFragment.c_str(), error) ||
      !s.plainProgram.Build(shaders::kMeshVertex, plainFragment.c_str(), error) ||
      !s.plainMatteProgram.Build(shaders::kMeshVertex, variant(plainFragment, "MATTE").c_str(), error) ||
      !s.batchProgram.Build(batchVertex.c_str(), batchFragment.c_str(), error) ||
      !s.batchMatteProgram.Build(batchVertex.c_str(), variant(batchFragment, "MATTE").c_str(), error) ||
      !s.plainMatteVertexLitProgram.Build(variant(shaders::kMeshVertex, "LIT_IN_VERTEX").c_str(), litFragment.c_str(), error) ||
      !s.batchMatteVertexLitProgram.Build(variant(batchVertex, "LIT_IN_VERTEX").c_str(), litFragment.c_str(), error) ||
      !s.groupProgram.Build(groupVertex.c_str(), batchFragment.c_str(), error) ||
      !s.groupMatteProgram.Build(groupVertex.c_str(), variant(batchFragment, "MATTE").c_str(), error) ||
      !s.groupMatteVertexLitProgram.Build(variant(groupVertex, "LIT_IN_VERTEX").c_str(), litFragment.c_str(), error) ||
      !s.quadProgram.Build(shaders::kQuadVertex, shaders::kQuadFragment, error) ||
      !s.plainQuadProgram.Build(shaders::kQuadVertex, variant(shaders::kQuadFragment, "PLAIN").c_str(), error) ||
      !s.textProgram.Build(shaders::kQuadVertex, variant(shaders::kQuadFragment, "COVERAGE").c_str(), error) ||
      !s.sharpQuadProgram.Build(shaders::kQuadVertex, variant(shaders::kQuadFragment, "SHARP").c_str(), error) ||
      !s.sharpPlainQuadProgram.Build(shaders::kQuadVertex,
                                     variant(variant(shaders::kQuadFragment, "SHARP"), "PLAIN").c_str(), error)) {
    return nullptr;
  }
  s.overlayArray = GlVertexArray(gl::NewVertexArray());
  s.overlayVertices = GlBuffer(gl::NewBuffer());
  s.overlayIndices = GlBuffer(gl::NewBuffer());
  glBindVertexArray(s.overlayArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, s.overlayVertices.get());
  // The vertex array keeps the index buffer bound with it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIndices.get());
  const struct {
    GLint size;
    std::size_t offset;
  } attributes[] = {{2, offsetof(OverlayVertex, x)},      {2, offsetof(OverlayVertex, u)},
                    {2, offsetof(OverlayVertex, localX)}, {2, offsetof(OverlayVertex, width)},
                    {4, offsetof(OverlayVertex, colour)}, {4, offsetof(OverlayVertex, shape)},
                    {4, offsetof(OverlayVertex, border)}};
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(attributes[i].offset));
  }
  glBindVertexArray(0);
  return self;
}

void Renderer::Draw(const Frame& frame) {
  RendererState& s = *state_;
  ++s.frame;
  s.drawnMeshes = 0;
  s.drawCalls = 0;
  s.width = std::max(1, frame.width);
  s.height = std::max(1, frame.height);

  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  // Offscreen pictures drawn in an earlier frame are finished by now: their copies are taken
  // without waiting.
  for (auto& [name, entry] : s.targets) {
    if (entry.target.unkept()) entry.target.Keep();
  }

  // The window is cleared by its first camera, or before the interface when it has none: a
  // clear left before an offscreen picture would go to the rasterizer as a frame of its own.
  bool windowCleared = false;
  for (const Scene3D& scene : frame.scenes) {
    if (!scene.target.empty()) {
      auto& entry = s.targets[scene.target];
      const int w = std::clamp(scene.targetWidth, 1, kMaxTargetSide);
      const int h = std::clamp(scene.targetHeight, 1, kMaxTargetSide);
      entry.lastUsed = s.frame;
      const bool sameSize = entry.target.width() == w && entry.target.height() == h;
      if (entry.drawn && sameSize && s.frame - entry.lastDrawn < static_cast<std::uint64_t>(std::max(1, scene.renewEveryFrames))) {
        continue;
      }
      if (!entry.target.Resize(w, h)) continue;
      entry.lastDrawn = s.frame;
      entry.target.Bind();
      glViewport(0, 0, w, h);
      glClearColor(scene.clear.r, scene.clear.g, scene.clear.b, scene.clear.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      s.DrawScene(scene, static_cast<float>(w) / static_cast<float>(h));
      entry.target.Drawn();
      entry.drawn = true;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, s.width, s.height);
      // The first camera paints the background; later ones draw over it with fresh depth.
      if (!windowCleared) {
        glClearColor(scene.clear.r, scene.clear.g, scene.clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        windowCleared = true;
      } else {
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      s.DrawScene(scene, static_cast<float>(s.width) / static_cast<float>(s.height));
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, s.width, s.height);
  if (!windowCleared) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  s.DrawOverlay(frame.overlay);
  // The window's picture goes to the rasterizer as one: each flush costs the waking and joining
  // of all its threads, more than the interface takes to set up. It is finished while the caller
  // goes on to the next frame.
  glFlush();

  s.meshes.Evict(s.frame, kIdleFrames);
  s.still.Evict(s.frame, kIdleFrames);
  s.groups.Evict(s.frame, kIdleGroupFrames);
  s.textures.Evict(s.frame, kIdleFrames);
  s.texts.Evict(s.frame, kIdleTextFrames);
  std::erase_if(s.targets, [&](const auto& item) { return s.frame - item.second.lastUsed > kKeptTargetFrames; });
}

void RendererState::DrawScene(const Scene3D& scene, float aspect) {
  const View& view = scene.view;
  Matrix4 projection = view.orthographic
                           ? Matrix4::Orthographic(view.orthographicSize, aspect, view.nearClip, view.farClip)
                           : Matrix4::Perspective(view.fieldOfView, aspect, view.nearClip, view.farClip);
  // A shift adds to x and y before the divide by w: w is the distance ahead in perspective, 1
  // in a flat view.
  const int shiftColumn = view.orthographic ? 3 : 2;
  projection.at(0, shiftColumn) += view.shiftX;
  projection.at(1, shiftColumn) += view.shiftY;
  const Matrix4 viewProjection = projection * Matrix4::View(view.position, view.rotation);
  const Planes planes = ViewPlanes(viewProjection);

  light.viewProjection = viewProjection;
  light.ambient = scene.ambient;
  light.sun = Normalised(scene.sun.direction, {0, -1, 0});
  const float si = scene.sun.intensity;
  light.sunColour[0] = scene.sun.colour.r * si;
  light.sunColour[1] = scene.sun.colour.g * si;
  light.sunColour[2] = scene.sun.colour.b * si;
  light.eye = view.position;
  light.sky[0] = scene.clear.r;
  light.sky[1] = scene.clear.g;
  light.sky[2] = scene.clear.b;
  // Of the lights the shader takes, those whose reach lies wholly outside the view light no
  // pixel of it: every pixel is spared their test.
  light.spotCount = 0;
  for (std::size_t j = 0; j < std::min<std::size_t>(scene.spots.size(), shaders::kMaxSpots); ++j) {
    const SpotLight& spot = scene.spots[j];
    if (Outside(planes, spot.position, std::max(spot.range, 0.0f))) continue;
    const int i = light.spotCount++;
    const engine::Vector3 d = Normalised(spot.direction, {0, 0, 1});
    const float k = spot.intensity;
    const float p[3] = {spot.position.x, spot.position.y, spot.position.z};
    const float dd[3] = {d.x, d.y, d.z};
    const float c[3] = {spot.colour.r * k, spot.colour.g * k, spot.colour.b * k};
    std::copy(p, p + 3, light.positions + i * 3);
    std::copy(dd, dd + 3, light.directions + i * 3);
    std::copy(c, c + 3, light.colours + i * 3);
    light.cosHalf[i] = std::cos(std::clamp(spot.angle, 0.0f, 179.0f) * 3.14159265f / 360.0f);
    light.ranges[i] = std::max(spot.range, 0.0f);
  }
  litInVertex = !view.orthographic && light.spotCount == 0;
  lit.clear();
  used = nullptr;
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  Cull(scene, planes);
  // Pictures carry no alpha, so a fully opaque colour blends to itself: those draws skip the
  // blending's read of what lies behind.
  glDisable(GL_BLEND);
  DrawMeshes(false);
  glEnable(GL_BLEND);
  // See-through materials over everything solid, without hiding what lies behind them.
  glDepthMask(GL_FALSE);
  DrawMeshes(true);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void RendererState::Cull(const Scene3D& scene, const Planes& planes) {
  const engine::Vector3 eye = scene.view.position;
  struct Near {
    Solid solid;
    float distance;
  };
  std::vector<Near> shown;
  shown.reserve(scene.meshes.size());
  auto distance = [&eye](const engine::Vector3& c) {
    const engine::Vector3 d = c - eye;
    return d.x * d.x + d.y * d.y + d.z * d.z;
  };
  // Where a sphere round a mesh's own centre lies once posed; false when the view cannot see it.
  auto inView = [&planes](const Pose& pose, const engine::Vector3& centre, float radius, engine::Vector3& placed) {
    const engine::Vector3 local{centre.x * pose.scale.x, centre.y * pose.scale.y, centre.z * pose.scale.z};
    placed = pose.position + pose.rotation * local;
    const float r = radius * std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
    return !Outside(planes, placed, r);
  };
  auto single = [&](const MeshDraw& draw) {
    const GpuMesh* gpu = meshes.Get(draw.mesh, frame);
    engine::Vector3 c;
    if (!gpu || !inView(draw.pose, gpu->centre, gpu->radius, c)) return;
    // See-through ones in the scene's order.
    if (draw.material.colour.a < 0.999f) {
      seeThrough.push_back(&draw);
    } else {
      shown.push_back({{&draw}, distance(c)});
    }
  };
  seeThrough.clear();
  stillDraws.clear();
  byPose.clear();
  for (const MeshDraw& draw : scene.meshes) {
    // Still ones are merged whatever the view: the same batches serve every view of them.
    if (StillBatches::Batchable(draw)) {
      stillDraws.push_back(&draw);
      continue;
    }
    if (!InMask(draw.layer, scene.view.layerMask) || draw.material.colour.a <= 0) continue;
    if (PoseGroups::Groupable(draw)) {
      const Pose& p = draw.pose;
      const std::array<std::uint32_t, 10> bits{
          std::bit_cast<std::uint32_t>(p.position.x), std::bit_cast<std::uint32_t>(p.position.y),
          std::bit_cast<std::uint32_t>(p.position.z), std::bit_cast<std::uint32_t>(p.rotation.x),
          std::bit_cast<std::uint32_t>(p.rotation.y), std::bit_cast<std::uint32_t>(p.rotation.z),
          std::bit_cast<std::uint32_t>(p.rotation.w), std::bit_cast<std::uint32_t>(p.scale.x),
          std::bit_cast<std::uint32_t>(p.scale.y),    std::bit_cast<std::uint32_t>(p.scale.z)};
      byPose[{bits, draw.layer}].push_back(&draw);
      continue;
    }
    single(draw);
  }
  // Solid parts that share a pose go as one merged mesh placed by it.
  std::size_t grouped = 0;
  for (const auto& [key, parts] : byPose) {
    if (parts.size() == 1) {
      single(*parts.front());
      continue;
    }
    const PoseGroup* group = groups.For(parts, frame);
    engine::Vector3 c;
    if (!group || !inView(parts.front()->pose, group->centre, group->radius, c)) continue;
    shown.push_back({{parts.front(), nullptr, group}, distance(c)});
    grouped += group->parts;
  }
  // Counted as the meshes they hold pieces of, each once.
  std::size_t batched = 0;
  if (!stillDraws.empty()) {
    const StillSet& set = still.For(stillDraws, frame);
    counted.assign(set.draws.size(), false);
    for (const StillBatch& batch : set.batches) {
      if (!InMask(batch.layer, scene.view.layerMask) || Outside(planes, batch.centre, batch.radius)) continue;
      shown.push_back({{nullptr, &batch, nullptr}, distance(batch.centre)});
      for (std::uint32_t d : batch.draws) {
        if (!counted[d]) ++batched;
        counted[d] = true;
      }
    }
  }
  // Solid ones by the program they take, each switch costing the driver a new set-up, then near
  // first: what they hide costs nothing to shade.
  auto program = [](const Solid& v) {
    if (v.batch) return v.batch->matte ? 0 : 1;
    if (v.group) return v.group->matte ? 2 : 3;
    const MaterialValues& m = v.draw->material;
    return m.cutout ? 7 : m.texture ? 6 : Matte(m) ? 4 : 5;
  };
  std::stable_sort(shown.begin(), shown.end(), [&program](const Near& a, const Near& b) {
    const int pa = program(a.solid), pb = program(b.solid);
    return pa != pb ? pa < pb : a.distance < b.distance;
  });
  visible.clear();
  for (const Near& n : shown) visible.push_back(n.solid);
  drawnMeshes += seeThrough.size() + batched + grouped +
                 static_cast<std::size_t>(
                     std::count_if(visible.begin(), visible.end(), [](const Solid& v) { return v.draw && !v.group; }));
}

void RendererState::UseLit(ShaderProgram& program) {
  if (&program == used) return;
  program.Use();
  used = &program;
  if (std::find(lit.begin(), lit.end(), &program) != lit.end()) return;
  lit.push_back(&program);
  const SceneLight& l = light;
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, l.viewProjection.m.data());
  glUniform1f(program.Uniform("uAmbient"), l.ambient);
  glUniform3f(program.Uniform("uSunDirection"), l.sun.x, l.sun.y, l.sun.z);
  glUniform3fv(program.Uniform("uSunColour"), 1, l.sunColour);
  glUniform3f(program.Uniform("uEye"), l.eye.x, l.eye.y, l.eye.z);
  glUniform3fv(program.Uniform("uSky"), 1, l.sky);
  glUniform1i(program.Uniform("uSpotCount"), l.spotCount);
  if (l.spotCount > 0) {
    glUniform3fv(program.Uniform("uSpotPosition"), l.spotCount, l.positions);
    glUniform3fv(program.Uniform("uSpotDirection"), l.spotCount, l.directions);
    glUniform3fv(program.Uniform("uSpotColour"), l.spotCount, l.colours);
    glUniform1fv(program.Uniform("uSpotCosHalf"), l.spotCount, l.cosHalf);
    glUniform1fv(program.Uniform("uSpotRange"), l.spotCount, l.ranges);
  }
  glUniform1i(program.Uniform("uTexture"), 0);
}

void RendererState::DrawMeshes(bool transparent) {
  bool blending = transparent;  // DrawScene sets it so for each pass
  auto use = [this](ShaderProgram& program) { UseLit(program); };
  const std::size_t count = transparent ? seeThrough.size() : visible.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!transparent && visible[i].batch) {
      const StillBatch& batch = *visible[i].batch;
      if (blending) {
        blending = false;
        glDisable(GL_BLEND);
      }
      use(!batch.matte ? batchProgram : litInVertex ? batchMatteVertexLitProgram : batchMatteProgram);
      glFrontFace(GL_CCW);
      glBindVertexArray(batch.vertexArray.get());
      glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls;
      continue;
    }
    if (!transparent && visible[i].group) {
      const PoseGroup& group = *visible[i].group;
      const Pose& pose = visible[i].draw->pose;
      if (blending) {
        blending = false;
        glDisable(GL_BLEND);
      }
      ShaderProgram& program = !group.matte ? groupProgram : litInVertex ? groupMatteVertexLitProgram : groupMatteProgram;
      use(program);
      const Matrix4 model = Matrix4::Pose(pose.position, pose.rotation, pose.scale);
      const auto normal = NormalMatrix(pose.rotation, pose.scale);
      glFrontFace(pose.scale.x * pose.scale.y * pose.scale.z < 0 ? GL_CW : GL_CCW);
      glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, model.m.data());
      glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, normal.data());
      glBindVertexArray(group.vertexArray.get());
      glDrawElements(GL_TRIANGLES, group.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls;
      continue;
    }
    const MeshDraw& draw = transparent ? *seeThrough[i] : *visible[i].draw;
    const MaterialValues& material = draw.material;
    // Nearly opaque ones count as solid yet still blend.
    if (!transparent && (material.colour.a < 1) != blending) {
      blending = !blending;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    ShaderProgram& program = material.cutout   ? cutoutProgram
                             : material.texture ? meshProgram
                             : Matte(material)  ? (litInVertex ? plainMatteVertexLitProgram : plainMatteProgram)
                                                : plainProgram;
    use(program);
    const GpuMesh* gpu = meshes.Get(draw.mesh, frame);
    if (!gpu) continue;
    const Pose& pose = draw.pose;
    const Matrix4 model = Matrix4::Pose(pose.position, pose.rotation, pose.scale);
    const auto normal = NormalMatrix(pose.rotation, pose.scale);
    // A mirroring scale turns the triangles over: their fronts face the other way on screen.
    glFrontFace(pose.scale.x * pose.scale.y * pose.scale.z < 0 ? GL_CW : GL_CCW);
    glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, normal.data());
    glUniform4f(program.Uniform("uColour"), material.colour.r, material.colour.g, material.colour.b,
                material.colour.a);
    glUniform1i(program.Uniform("uUnlit"), material.unlit ? 1 : 0);
    glUniform1f(program.Uniform("uMetallic"), material.metallic);
    glUniform1f(program.Uniform("uReflection"), material.reflection);
    glUniform1i(program.Uniform("uCutout"), material.cutout ? 1 : 0);
    if (material.cutout) {
      glUniform3f(program.Uniform("uCutoutColour"), material.cutout->r, material.cutout->g, material.cutout->b);
      glUniform1f(program.Uniform("uCutoutTolerance"), material.cutoutTolerance);
    }
    if (&program == &meshProgram || &program == &cutoutProgram) {
      glBindTexture(GL_TEXTURE_2D, textures.Get(material.texture, frame));
    }
    glBindVertexArray(gpu->vertexArray.get());
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  }
}

void RendererState::DrawOverlay(const std::vector<Item2D>& items) {
  overlay.Clear();
  for (const Item2D& item : items) {
    if (const auto* quad = std::get_if<Quad2D>(&item)) {
      AddQuad(*quad);
    } else if (const auto* text = std::get_if<Text2D>(&item)) {
      AddText(*text);
    }
  }
  overlay.Finish();
  if (overlay.Runs().empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (ShaderProgram* program :
       {&plainQuadProgram, &textProgram, &quadProgram, &sharpQuadProgram, &sharpPlainQuadProgram}) {
    program->Use();
    glUniform1i(program->Uniform("uTexture"), 0);
    glUniform2f(program->Uniform("uWindow"), static_cast<float>(width), static_cast<float>(height));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlayArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, overlayVertices.get());
  // The buffers grow and are written over: new storage every frame costs the driver fresh pages.
  const auto& vertices = overlay.Vertices();
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex));
  if (vertices.size() > overlayVertexRoom) {
    overlayVertexRoom = vertices.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertexRoom * sizeof(OverlayVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  const std::size_t pieces = vertices.size() / 4;
  if (pieces > overlayPieceRoom) {
    overlayPieceRoom = pieces * 2;
    std::vector<GLuint> indices;
    indices.reserve(overlayPieceRoom * 6);
    for (GLuint i = 0; i < overlayPieceRoom; ++i) {
      for (GLuint corner : {0u, 1u, 2u, 1u, 3u, 2u}) indices.push_back(4 * i + corner);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
  }
  // Each run switches only what differs from the one before.
  const OverlayRun* last = nullptr;
  for (const OverlayRun& run : overlay.Runs()) {
    if (!last || last->shading != run.shading) OverlayProgram(run.shading).Use();
    if (!last || last->blending != run.blending) run.blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (!last || !(last->clip == run.clip)) SetScissor(run.clip, height);
    if (run.texture && (!last || last->texture != run.texture)) glBindTexture(GL_TEXTURE_2D, run.texture);
    const auto firstIndex = static_cast<std::size_t>(run.first) / 4 * 6;
    glDrawElements(GL_TRIANGLES, run.count / 4 * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)));
    last = &run;
  }
  glEnable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

ShaderProgram& RendererState::OverlayProgram(OverlayShading shading) {
  switch (shading) {
    case OverlayShading::Plain: return plainQuadProgram;
    case OverlayShading::Pictured: return quadProgram;
    case OverlayShading::Text: return textProgram;
    case OverlayShading::SharpPlain: return sharpPlainQuadProgram;
    case OverlayShading::SharpPictured: return sharpQuadProgram;
  }
  return quadProgram;
}

void RendererState::AddQuad(const Quad2D& quad) {
  const float fill = std::min(quad.fillAmount, 1.0f);
  const bool ringed = quad.borderWidth > 0 && !Unseen(quad.border.a);
  if (!(fill > 0) || !(quad.rect.width > 0) || !(quad.rect.height > 0) || (Unseen(quad.colour.a) && !ringed)) return;
  OverlayBatch::Style style;
  style.colour = quad.colour;
  style.clip = quad.clip;
  style.uv[2] = fill;
  // Pictures carry no alpha: a quad of an opaque colour covers what lies under it, without
  // blending's read of it. A drawn picture may be see-through.
  const bool shaped = quad.radius > 0 || quad.softness > 0 || quad.borderWidth > 0 || quad.topLight > 0;
  style.blending = quad.colour.a < 1 || shaped;
  GLuint texture = 0;
  bool seeThrough = false;
  if (!quad.renderTarget.empty()) {
    seeThrough = true;
    auto it = targets.find(quad.renderTarget);
    if (it == targets.end() || !it->second.drawn || !it->second.target.picture()) return;
    it->second.lastUsed = frame;
    texture = it->second.target.picture();
    // Drawn pictures lie bottom row first.
    style.uv[1] = 1;
    style.uv[3] = -1;
  } else if (quad.picture) {
    seeThrough = true;
    texture = textures.GetPicture(quad.picture, frame);
  } else {
    texture = textures.Get(quad.texture, frame);
  }
  style.blending = style.blending || seeThrough;
  // White times the colour is the colour: no picture to sample.
  const bool pictured = texture != textures.White();
  style.shading = pictured ? OverlayShading::Pictured : OverlayShading::Plain;
  style.texture = pictured ? texture : 0;
  style.shape[0] = quad.radius;
  style.shape[1] = quad.softness;
  style.shape[2] = quad.borderWidth;
  style.shape[3] = quad.topLight;
  style.border = quad.border;
  const engine::Rect& r = quad.rect;
  if (!shaped) style.shading = pictured ? OverlayShading::SharpPictured : OverlayShading::SharpPlain;
  if (quad.rotationDegrees == 0) {
    const engine::Rect filled{r.x, r.y, r.width * fill, r.height};
    if (OutOfSight(filled.x, filled.y, filled.width, filled.height, quad.clip, width, height)) return;
    if (!shaped) {
      overlay.Add(style, {r.x, r.y}, {filled.width, 0}, {0, r.height}, {filled.width, r.height});
      return;
    }
    OverlayBatch::Style sharp = style;
    sharp.shading = pictured ? OverlayShading::SharpPictured : OverlayShading::SharpPlain;
    sharp.blending = quad.colour.a < 1 || seeThrough;
    overlay.AddShaped(style, sharp, filled);
    return;
  }
  const engine::Vector2 pivot{r.x + quad.pivot.x * r.width, r.y + quad.pivot.y * r.height};
  const float radians = quad.rotationDegrees * 3.14159265f / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  // Counter-clockwise on screen, where y grows downwards.
  auto turn = [c, s](engine::Vector2 v) { return engine::Vector2{v.x * c + v.y * s, -v.x * s + v.y * c}; };
  const engine::Vector2 fromPivot = turn({r.x - pivot.x, r.y - pivot.y});
  overlay.Add(style, {pivot.x + fromPivot.x, pivot.y + fromPivot.y}, turn({r.width * fill, 0}), turn({0, r.height}),
              {r.width * fill, r.height});
}

void RendererState::AddText(const Text2D& text) {
  if (Unseen(text.colour.a)) return;
  const TextBlock* block = texts.Get(text, frame);
  if (!block) return;
  const engine::Rect& r = text.rect;
  const float w = static_cast<float>(block->width), h = static_cast<float>(block->height);
  float x = r.x;
  if (text.align == TextAlign::Center) x = r.x + (r.width - w) / 2;
  if (text.align == TextAlign::Right) x = r.x + r.width - w;
  float y = r.y + (r.height - h) / 2;
  if (text.verticalAlign == TextVerticalAlign::Top) y = r.y;
  if (text.verticalAlign == TextVerticalAlign::Bottom) y = r.y + r.height - h;
  // Whole pixels keep the glyphs sharp.
  engine::Vector2 origin{std::round(x), std::round(y)}, ax{w, 0}, ay{0, h};
  if (text.rotationDegrees == 0 && OutOfSight(origin.x, origin.y, w, h, text.clip, width, height)) return;
  if (text.rotationDegrees != 0) {
    const float radians = text.rotationDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    auto turn = [c, s](engine::Vector2 v) { return engine::Vector2{v.x * c + v.y * s, -v.x * s + v.y * c}; };
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const engine::Vector2 corner = turn({x - centre.x, y - centre.y});
    origin = {centre.x + corner.x, centre.y + corner.y};
    ax = turn({w, 0});
    ay = turn({0, h});
  }
  OverlayBatch::Style style;
  style.shading = OverlayShading::Text;
  style.clip = text.clip;
  for (const TextLayer& layer : block->layers) {
    const engine::Color c = layer.colour ? engine::Color{layer.colour->r, layer.colour->g, layer.colour->b,
                                                         layer.colour->a * text.colour.a}
                                         : text.colour;
    if (Unseen(c.a)) continue;
    style.colour = c;
    style.texture = layer.texture;
    std::copy_n(layer.uv, 4, style.uv);
    overlay.Add(style, origin, ax, ay, {w, h});
  }
}

std::size_t Renderer::DrawnMeshes() const { return state_->drawnMeshes; }
std::size_t Renderer::MeshDrawCalls() const { return state_->drawCalls; }

Picture Renderer::ReadPixels() const {
  const RendererState& s = *state_;
  Picture picture;
  picture.width = s.width;
  picture.height = s.height;
  const std::size_t row = static_cast<std::size_t>(s.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(s.height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  picture.rgba.resize(bottomUp.size());
  for (int y = 0; y < s.height; ++y) {
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(s.height - 1 - y)), row,
                picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  // A window shows no transparency.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

}  // namespace render
