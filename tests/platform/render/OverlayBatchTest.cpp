/*
 * Feeds small lists of pieces to an OverlayBatch and checks that grouping them into runs never
 * changes what lies over what. Each case goes through DrawnOrder, which adds the pieces, finishes
 * the batch and reads the drawing order back from the vertices. The test then checks the number of
 * runs, the order of overlapping pairs and that the runs cover the vertices end to end. A piece's
 * index, stored as its colour, links a vertex back to its piece.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/OverlayBatch.h"

namespace render::test {
namespace {

// Pieces told apart by their red channel, which holds their place in the order added.
struct Added {
  OverlayShading shading;
  GLuint texture;
  engine::Rect box;
};

// Entry k of the result is the index of the piece drawn k-th. Clear comes first because the cases
// share one batch. A piece is taken to fill four vertices in a row, so reading one in four names
// it.
std::vector<int> DrawnOrder(OverlayBatch& batch, const std::vector<Added>& pieces) {
  batch.Clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    OverlayBatch::Style style;
    style.shading = pieces[i].shading;
    style.texture = pieces[i].texture;
    style.colour = {static_cast<float>(i), 0, 0, 1};
    const engine::Rect& r = pieces[i].box;
    batch.Add(style, {r.x, r.y}, {r.width, 0}, {0, r.height}, {r.width, r.height});
  }
  batch.Finish();
  std::vector<int> order;
  for (std::size_t v = 0; v < batch.Vertices().size(); v += 4) order.push_back(static_cast<int>(batch.Vertices()[v].colour[0]));
  return order;
}

// The comparisons are strict, so boxes sharing just an edge do not overlap: one ending at x = 100
// and one starting there give 100 < 100, false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(OverlayBatch, PiecesJoinEarlierRunsOfTheirKindOnlyPastWhatTheyDoNotOverlap) {
  constexpr auto Panel = OverlayShading::Plain, Text = OverlayShading::Text;
  struct Case {
    const char* what;
    std::vector<Added> pieces;
    std::size_t runs;
  };
  const Case cases[] = {
      {"two cards side by side: their panels, then their texts",
       {{Panel, 0, {0, 0, 100, 50}}, {Text, 7, {10, 10, 80, 30}}, {Panel, 0, {120, 0, 100, 50}}, {Text, 7, {130, 10, 80, 30}}},
       2},
      {"a panel over the text before it stays over it",
       {{Panel, 0, {0, 0, 100, 50}}, {Text, 7, {10, 10, 80, 30}}, {Panel, 0, {50, 20, 100, 50}}, {Text, 7, {60, 30, 80, 30}}},
       4},
      {"boxes that only touch share no pixel",
       {{Panel, 0, {0, 0, 100, 50}}, {Text, 7, {0, 0, 100, 50}}, {Panel, 0, {100, 0, 100, 50}}},
       2},
      {"texts of different pictures do not join",
       {{Text, 7, {0, 0, 50, 20}}, {Text, 8, {60, 0, 50, 20}}, {Text, 7, {120, 0, 50, 20}}},
       2},
      {"a piece does not pass one it overlaps to join a run further back",
       {{Panel, 0, {0, 0, 100, 50}}, {Text, 7, {200, 0, 50, 20}}, {Text, 8, {0, 0, 50, 20}}, {Panel, 0, {10, 10, 10, 10}}},
       4},
  };
  OverlayBatch batch;
  for (const Case& c : cases) {
    const std::vector<int> order = DrawnOrder(batch, c.pieces);
    ASSERT_EQ(order.size(), c.pieces.size()) << c.what;
    EXPECT_EQ(batch.Runs().size(), c.runs) << c.what;
    // Every piece drawn once, and any two that overlap in the order they were added.
    std::vector<std::size_t> at(order.size());
    // Turns place-to-piece into piece-to-place: with the order 0, 2, 1, 3, piece 1 lands at place
    // 2.
    for (std::size_t i = 0; i < order.size(); ++i) at[static_cast<std::size_t>(order[i])] = i;
    for (std::size_t a = 0; a < c.pieces.size(); ++a) {
      for (std::size_t b = a + 1; b < c.pieces.size(); ++b) {
        if (Overlap(c.pieces[a].box, c.pieces[b].box)) {
          EXPECT_LT(at[a], at[b]) << c.what << ": " << a << " and " << b;
        }
      }
    }
    // Each run one kind, its pieces together.
    std::size_t covered = 0;
    for (const OverlayRun& run : batch.Runs()) {
      // Runs follow one another without a gap: two runs of two pieces each start at vertices 0 and
      // 8.
      EXPECT_EQ(run.first, static_cast<GLint>(covered)) << c.what;
      for (GLint v = run.first; v < run.first + run.count; v += 4) {
        const Added& p = c.pieces[static_cast<std::size_t>(batch.Vertices()[static_cast<std::size_t>(v)].colour[0])];
        EXPECT_TRUE(p.shading == run.shading && p.texture == run.texture) << c.what;
      }
      covered += static_cast<std::size_t>(run.count);
    }
    EXPECT_EQ(covered, batch.Vertices().size()) << c.what;
  }
}

}  // namespace
}  // namespace render::test
