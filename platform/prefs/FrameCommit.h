#pragma once
namespace engine {
class World;
}

namespace prefs {

// The game's commit rhythm: the installed store gathers the writes of a frame and commits
// them once at the end of the frame, and at once on a pause or quit notice.
void CommitAtFrameEnd(engine::World& world);

}  // namespace prefs
