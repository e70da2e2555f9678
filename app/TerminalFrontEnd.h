#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Command.h"
#include "platform/engine/GameObject.h"

namespace app {

// Draws the current screen and popup as text and acts on the commands. It holds no game
// logic: it only reads the interface tree and presses what the player names.
class TerminalFrontEnd {
 public:
  using RootsSource = std::function<std::vector<engine::GameObject*>()>;

  TerminalFrontEnd(std::ostream& out, RootsSource screens, RootsSource popups, RootsSource overlays = {});

  // The text of what is shown now. Overlays (loading screen, banners, toasts) show their
  // texts, but only their coming and going counts as a change: a loading bar moving every
  // frame would otherwise flood the terminal.
  std::string Render() const;
  std::string ChangeKey() const;
  // Prints when what is shown changed since the last print (or always, when forced).
  void PrintIfChanged(bool force = false);
  // Press or type; prints a line when the target is not there.
  void Apply(const Command& command);

 private:
  std::vector<engine::GameObject*> AllRoots() const;
  // Screens and popups that a press can reach: none under the topmost blocking popup.
  std::vector<engine::GameObject*> ReachableRoots() const;

  std::ostream& out_;
  RootsSource screens_;
  RootsSource popups_;
  RootsSource overlays_;
  std::string lastKey_;
  std::string Render(bool overlayTexts) const;
};

}  // namespace app
