#pragma once

namespace engine {
class World;
}

namespace content {

// The game's start, in one order for the program and the tests' game fixture:
// 1. the services installed (the program's own, or a test's fakes), the preference store in use;
// 2. the world made, its preference writes committed at the end of each frame;
// 3. PrepareGame: the templates and scenes registered, and the hooks the game hangs on the
//    platform (the toast when a save fails, the cars' collisions);
// 4. OpenFirstScene: the start-up scene.
void PrepareGame(engine::World& world);
void OpenFirstScene(engine::World& world);

}  // namespace content
