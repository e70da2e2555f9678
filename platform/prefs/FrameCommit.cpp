#include "platform/prefs/FrameCommit.h"

#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"

namespace prefs {

void CommitAtFrameEnd(engine::World& world) {
  if (auto store = PlayerPrefs::Current()) store->DeferCommits(true);
  world.AddFrameEndHook([] { (void)PlayerPrefs::Flush(); });
  world.AddLifecycleHook([](engine::LifecycleEvent event) {
    // The process may be stopped or ended right after: try again even without new writes.
    if (event != engine::LifecycleEvent::Resume) (void)PlayerPrefs::Flush(true);
  });
}

}  // namespace prefs
