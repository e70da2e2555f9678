#include "app/window/shapes/MeshBuilder.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/window/shapes/PartMeshes.h"

namespace {

using shapes::Cross;
using shapes::Dot;
using shapes::MeshBuilder;
using V = engine::Vector3;

V Centroid(const render::MeshData& mesh) {
  V sum{};
  for (const render::Vertex& v : mesh.vertices) sum = sum + v.position;
  return sum * (1.0f / static_cast<float>(mesh.vertices.size()));
}

// Every triangle of a closed convex solid faces away from its middle: wound counter-clockwise
// seen from outside in a frame with +z forward (its corner cross product points inwards), with
// vertex normals pointing out.
void ExpectOutwardFaces(const render::MeshData& mesh, const std::string& what) {
  ASSERT_FALSE(mesh.indices.empty()) << what;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
  const V middle = Centroid(mesh);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const render::Vertex& a = mesh.vertices.at(mesh.indices[i]);
    const render::Vertex& b = mesh.vertices.at(mesh.indices[i + 1]);
    const render::Vertex& c = mesh.vertices.at(mesh.indices[i + 2]);
    const V faceCentre = (a.position + b.position + c.position) * (1.0f / 3);
    const V out = faceCentre - middle;
    const V wound = Cross(b.position - a.position, c.position - a.position) * -1;
    ASSERT_GT(Dot(wound, out), 0) << what << " triangle " << i / 3 << " is wound inwards";
    ASSERT_GT(Dot(a.normal, out), 0) << what << " triangle " << i / 3 << " has an inward normal";
    ASSERT_NEAR(a.normal.Magnitude(), 1, 1e-4) << what;
  }
}

TEST(MeshBuilderTest, ClosedSolidsFaceOutwards) {
  const struct {
    const char* name;
    std::function<void(MeshBuilder&)> build;
  } cases[] = {
      {"box", [](MeshBuilder& b) { b.AddBox({1, 2, 3}, {2, 0.5f, 4}); }},
      {"windscreen taper", [](MeshBuilder& b) { b.AddTaperedBox({-0.8f, 0.8f, -1, 1, 0, -0.6f, 0.6f, -0.5f, 0.2f, 0.6f}); }},
      {"wheel along x", [](MeshBuilder& b) { b.AddCylinder({}, 0, 0.35f, 0.24f, 20); }},
      {"pole along y", [](MeshBuilder& b) { b.AddCylinder({0, 2, 0}, 1, 0.1f, 4, 8); }},
      {"turned box", [](MeshBuilder& b) { b.AddOrientedBox({0, 1, 0}, {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}, {0, 0, 0.3f}); }},
      {"side outline", [](MeshBuilder& b) {
         b.AddPrism({{-2, 0.3f}, {2, 0.3f}, {2.1f, 0.6f}, {1.5f, 0.8f}, {0.5f, 0.9f}, {-2, 0.95f}}, -0.9f, 0.9f);
       }},
  };
  for (const auto& c : cases) {
    MeshBuilder b;
    c.build(b);
    ExpectOutwardFaces(b.Take(), c.name);
  }
}

TEST(MeshBuilderTest, RibbonFacesUpAlongItsPoints) {
  MeshBuilder b;
  b.AddRibbon({{0, 0.1f, 0}, {0, 0.1f, 5}, {5, 0.1f, 10}}, 1);
  const render::MeshData mesh = b.Take();
  ASSERT_EQ(mesh.indices.size(), 12u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const V& a = mesh.vertices[mesh.indices[i]].position;
    const V& p = mesh.vertices[mesh.indices[i + 1]].position;
    const V& c = mesh.vertices[mesh.indices[i + 2]].position;
    EXPECT_LT(Cross(p - a, c - a).y, 0) << "seen from above it must wind counter-clockwise";
  }
  for (const render::Vertex& v : mesh.vertices) {
    EXPECT_EQ(v.normal.y, 1);
    EXPECT_FLOAT_EQ(v.position.y, 0.1f);
  }
}

// Decals are painted on a three by two picture of the paint box's faces; a drawn face must
// take its own cell, so a stamp on the car's left side shows on the left side.
TEST(MeshBuilderTest, PaintBoxGivesEachFaceItsCellOfThePicture) {
  MeshBuilder b;
  b.SetPaintBox({0, 0.75f, 0}, {1.8f, 1.5f, 4.4f});
  b.AddBox({0, 0.75f, 0}, {1.8f, 1.5f, 4.4f});
  const render::MeshData mesh = b.Take();
  const struct {
    V normal;
    float col, row;
  } faces[] = {{{1, 0, 0}, 0, 0}, {{-1, 0, 0}, 1, 0}, {{0, 1, 0}, 2, 0},
               {{0, -1, 0}, 0, 1}, {{0, 0, 1}, 1, 1}, {{0, 0, -1}, 2, 1}};
  for (const auto& f : faces) {
    int seen = 0;
    for (const render::Vertex& v : mesh.vertices) {
      if (Dot(v.normal, f.normal) < 0.99f) continue;
      ++seen;
      EXPECT_GE(v.uv.x, f.col / 3 - 1e-5f);
      EXPECT_LE(v.uv.x, (f.col + 1) / 3 + 1e-5f);
      EXPECT_GE(v.uv.y, f.row / 2 - 1e-5f);
      EXPECT_LE(v.uv.y, (f.row + 1) / 2 + 1e-5f);
    }
    EXPECT_GT(seen, 0);
  }
  // The top of a side is the first rows of its cell: pictures keep their rows from the top.
  for (const render::Vertex& v : mesh.vertices) {
    if (v.normal.x > 0.99f && v.position.y > 1.4f) {
      EXPECT_NEAR(v.uv.y, 0, 1e-5f);
    }
    if (v.normal.x > 0.99f && v.position.z > 2.1f) {
      EXPECT_NEAR(v.uv.x, 1.0f / 3, 1e-5f);
    }
  }
}

// Every spoiler, roof part and rim model looks different from the others.
TEST(MeshBuilderTest, EveryPartModelHasItsOwnShape) {
  auto outline = [](const shapes::PartMeshes& part) {
    std::vector<float> out;
    for (const auto* mesh : {part.paint.get(), part.bare.get(), part.lamps.get()}) {
      out.push_back(mesh ? static_cast<float>(mesh->vertices.size()) : -1);
      if (!mesh) continue;
      for (const render::Vertex& v : mesh->vertices) out.insert(out.end(), {v.position.x, v.position.y, v.position.z});
    }
    return out;
  };
  const struct {
    const char* kind;
    int models;
    std::function<shapes::PartMeshes(int)> make;
  } kinds[] = {{"spoiler", 17, [](int m) { return shapes::PartMeshes::Spoiler(m); }},
               {"roof", 8, [](int m) { return shapes::PartMeshes::Roof(m); }},
               {"wheel", 49, [](int m) { return shapes::PartMeshes::Wheel(m, 0.35f); }}};
  for (const auto& k : kinds) {
    std::vector<std::vector<float>> seen;
    for (int m = 0; m < k.models; ++m) {
      const shapes::PartMeshes part = k.make(m);
      EXPECT_TRUE(part.paint || part.bare) << k.kind << " " << m;
      seen.push_back(outline(part));
    }
    // Wheels share a handful of rim designs; spoilers and roof parts are all different.
    const int designs = std::string(k.kind) == "wheel" ? 15 : k.models;
    int distinct = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      bool repeat = false;
      for (std::size_t j = 0; j < i; ++j) repeat = repeat || seen[j] == seen[i];
      if (!repeat) ++distinct;
    }
    EXPECT_EQ(distinct, designs) << k.kind;
  }
  ExpectOutwardFaces(*shapes::PartMeshes::Wheel(3, 0.35f).bare, "tyre");
}

}  // namespace
