#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Command.h"
#include "app/TouchControls.h"
#include "platform/engine/GameObject.h"

namespace ui {
class Button;
class Slider;
class Dropdown;
class StateMark;
class Text;
class UIAnimation;
}

namespace app {

struct TerminalStyle {
  bool ansi = false;  // rich text as colour and bold
  bool live = false;  // a terminal watched in real time: the loading percentage is rewritten in place
  bool newLines = false;  // a game running in real time: a text that gains a line (chat) prints the screen again
};

// Draws the current screen and popup as text and acts on the commands. It holds no game
// logic: it only reads the interface tree and presses what the player names.
class TerminalFrontEnd {
 public:
  using RootsSource = std::function<std::vector<engine::GameObject*>()>;

  // Frames (a third of a second) the screen must stay the same, and not switching, before it
  // counts as settled: long enough for a garage that fills its list a car at a time.
  static constexpr int kSettleFrames = 20;

  TerminalFrontEnd(std::ostream& out, RootsSource screens, RootsSource popups, RootsSource overlays = {},
                   TerminalStyle style = {});

  // True while screens or popups are switching or playing their intro or outro.
  void SetBusySource(std::function<bool()> busy) { busy_ = std::move(busy); }
  // The loading percentage while a loading screen is up, else null.
  void SetProgressSource(std::function<const ui::Text*()> progress) { progress_ = std::move(progress); }

  // The text of what is shown now.
  std::string Render() const;
  // True when a screen, popup or overlay shows the text (tags left out), live texts included.
  bool Shows(const std::string& text) const;
  // What is shown and can be pressed, without the texts: what must hold still to settle.
  std::string StructureKey() const;

  // Called after every frame: prints once what is shown has settled and changed in its
  // buttons or screens, or after a command (CommandDone); rewrites a live percentage.
  void AfterFrame();
  bool Settled() const;
  void CommandDone() { pending_ = true; }
  // Prints when the text changed since the last print (or always, when forced).
  void PrintIfChanged(bool force = false);
  // Press, type or slide; prints a line when the target is not there.
  void Apply(const Command& command);
  // True once after a press that found no such button (a script ends there as failed).
  bool TakeMissedPress() { return std::exchange(missedPress_, false); }
  // A line of its own, e.g. an answer to a command.
  void Message(const std::string& line);

  // Runs one frame and answers the game time it moved on, in seconds; none once the game ends.
  using TimedFrame = std::function<std::optional<double>()>;
  // Wait, or hold a pedal at full travel, for that much game time, whatever the frames' length
  // (`frameSeconds` is the usual one: a command ends on the frame nearest its time); the
  // driving status is printed after each game second. A hold lets go at the end.
  void RunTimed(const Command& command, double frameSeconds, const TimedFrame& frame);
  // Runs frames until the text is shown, for at most the command's seconds of game time; true
  // once shown.
  bool RunUntil(const Command& command, double frameSeconds, const TimedFrame& frame);
  // With a player car, its status block (DrivingStatus) with the texts that change every
  // frame, which are left out of the screen so they do not force a reprint.
  std::string Status() const;
  void PrintStatus();
  // Lets go of every held control (before the game ends).
  void ReleaseControls() { controls_.ReleaseAll(); }

 private:
  std::vector<engine::GameObject*> AllRoots() const;
  std::string RenderWith(bool ansi, bool hideLive) const;
  // Screens and popups that a press can reach: none under the topmost blocking popup.
  std::vector<engine::GameObject*> ReachableRoots() const;
  const ui::Text* Progress() const;
  std::string ProgressLine() const;
  void EndProgressLine();
  void Press(const std::string& key);
  void TrackLiveTexts();
  bool IsLive(const ui::Text* text) const;
  // What is shown, read again only when it may have changed: the trees' change marks moved,
  // or a button's state or an animation's hiding did. True when it was read again.
  bool Refresh();
  std::vector<int> Fingerprint() const;

  std::ostream& out_;
  RootsSource screens_;
  RootsSource popups_;
  RootsSource overlays_;
  TerminalStyle style_;
  std::function<bool()> busy_;
  std::function<const ui::Text*()> progress_;
  std::string printed_;
  std::string printedKey_;
  std::string frameKey_;
  int stableFrames_ = 0;
  bool pending_ = false;
  bool missedPress_ = false;
  bool progressOpen_ = false;  // the live percentage line is the last, unfinished line
  std::string progressShown_;
  TouchControls controls_;
  // Texts watched for changing every frame: changed in this many frames in a row they count
  // as live, and stop counting after holding still for kLiveStillFrames.
  static constexpr int kLiveChanges = 2;
  static constexpr int kLiveStillFrames = 30;
  struct WatchedText {
    engine::Ref<ui::Text> text;
    std::string last;
    int changes = 0;
    int still = 0;
    // A notice (ui::Notice), and what of it the last print showed.
    bool notice = false;
    std::string printed;
    // Its words (the text without its digits) when a print last showed it: a live text is left
    // out of a print only while its words are those, so that a status that turns from
    // "CONNECTED" to "NOT CONNECTED" is printed, not taken for a counter's next value.
    std::string printedWords;
  };
  // A notice that showed `text` and changed or went before a print showed it: one line now.
  void NoticePassed(const WatchedText& watched);
  std::vector<WatchedText> watched_;
  // The trees shown when last read, with their change marks, and what of them can change
  // without moving a mark.
  struct ShownTree {
    engine::Ref<engine::GameObject> root;
    std::uint64_t mark = 0;
  };
  struct ShownButton {
    engine::Ref<ui::Button> button;
    engine::Ref<ui::StateMark> mark;
  };
  std::vector<ShownTree> trees_;
  std::vector<ShownButton> buttons_;
  std::vector<engine::Ref<ui::UIAnimation>> animations_;
  std::vector<engine::Ref<ui::Dropdown>> dropdowns_;
  // Sliders that run to their value (a car's statistics) hold the print back while they move,
  // for at most kSliderSettleFrames after what is shown changed, so a timer bar does not.
  static constexpr int kSliderSettleFrames = 180;
  std::vector<engine::Ref<ui::Slider>> sliders_;
  std::vector<float> sliderValues_;
  int framesSinceChange_ = 0;
  size_t linksShown_ = 0;
  bool SlidersMoved();
  std::vector<int> fingerprint_;
  bool read_ = false;
};

}  // namespace app
