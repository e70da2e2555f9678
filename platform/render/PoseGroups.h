#pragma once
// Solid untextured draws sharing one pose and layer (a car's body parts, a wheel's rim and tyre)
// merged into one mesh in that pose's own space, each vertex with its material: one draw call
// wherever the pose moves. Made again only when a part or one of their materials changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/BatchMesh.h"
#include "platform/render/Frame.h"

namespace render {

struct PoseGroup : BatchMesh {
  bool matte = false;     // all its materials neither metal nor mirror
  std::size_t parts = 0;  // the draws it holds
};

class PoseGroups {
 public:
  // Solid, untextured, without cutout and not still (those merge by area instead).
  static bool Groupable(const MeshDraw& draw);

  // The merged mesh of `parts` (all groupable, in the order drawn), made or found again; null
  // when none of them has a triangle to draw. Kept while frames use it.
  const PoseGroup* For(const std::vector<const MeshDraw*>& parts, std::uint64_t frame);
  void Evict(std::uint64_t frame, std::uint64_t idleFrames);
  std::size_t size() const { return entries_.size(); }
  // How many merges were made, first ones included.
  std::uint64_t merges() const { return merges_; }

 private:
  // A part as its bits: equal bits draw the same (NaNs included), and the order is strict.
  struct Part {
    std::uintptr_t mesh = 0;
    std::array<std::uint32_t, 6> material{};  // colour, metallic, reflection
    bool unlit = false;
    auto operator<=>(const Part&) const = default;
  };
  struct Entry {
    // Held so no other mesh can come to a part's address while the entry lives.
    std::vector<std::shared_ptr<const MeshData>> meshes;
    PoseGroup group;
    bool usable = false;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::vector<Part>, Entry> entries_;
  std::vector<Part> key_;  // the lookup's key, kept for its storage
  std::uint64_t merges_ = 0;
};

}  // namespace render
