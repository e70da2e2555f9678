#pragma once
// Still draws of plain solid materials merged by area into a few big meshes, each vertex with
// its colour and finish: a city's scenery in a few dozen draw calls instead of hundreds. The
// merge is made again only when one of those draws changes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/BatchMesh.h"
#include "platform/render/Frame.h"

namespace render {

// One area's merged meshes on one layer, in world space.
struct StillBatch : BatchMesh {
  int layer = 0;
  bool matte = false;  // all its materials neither metal nor mirror
  std::vector<std::uint32_t> draws;  // which of its set's draws it holds pieces of
};

// The batches made from one list of still draws.
struct StillSet {
  std::vector<MeshDraw> draws;  // what it was made from; holding the meshes keeps them alive
  std::vector<StillBatch> batches;
  std::uint64_t lastUsed = 0;
};


class StillBatches {
 public:
  // Marked still, solid, untextured and without cutout: what a batch can hold.
  static bool Batchable(const MeshDraw& draw);

  // The batches holding `draws` (all batchable), made or found again; kept while frames use them.
  const StillSet& For(const std::vector<const MeshDraw*>& draws, std::uint64_t frame);
  void Evict(std::uint64_t frame, std::uint64_t idleFrames);
  std::size_t size() const { return sets_.size(); }
  // How many merges were made, first ones included.
  std::uint64_t merges() const { return merges_; }

 private:
  std::vector<StillSet> sets_;
  std::uint64_t merges_ = 0;
};

}  // namespace render
