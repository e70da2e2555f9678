#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Event.h"

namespace ui {

// The intro and outro animations of a screen, popup, banner or toast. Their durations are
// design data; they play on the game clock (Update on Time::deltaTime), so a paused game
// pauses them. When one ends the operations bound in the design are called.
//
// After an outro has ended the object counts as hidden until its next intro starts: the
// screen stays in place but shows nothing, which is how front ends draw it.
class UIAnimation : public engine::Component {
 public:
  enum class Clip { None, Intro, Outro };

  float introDuration = 0;
  float outroDuration = 0;
  // Screens come in by themselves each time they are shown.
  bool playIntroOnEnable = true;

  Event<> onIntroEnd;
  Event<> onOutroEnd;

  float IntroDuration() const { return introDuration > 0 ? introDuration : 0; }
  float OutroDuration() const { return outroDuration > 0 ? outroDuration : 0; }
  float Duration(Clip clip) const;

  // Starts the animation from its beginning, replacing one that plays (whose end is then
  // never reported). One of no duration ends at once. Nothing while the object is inactive.
  void PlayIntro() { Play(Clip::Intro); }
  void PlayOutro() { Play(Clip::Outro); }
  void Play(Clip clip);
  // Stops the playing animation without reporting an end.
  void Stop();

  Clip playing() const { return playing_; }
  bool isPlaying() const { return playing_ != Clip::None; }
  // Seconds played of the current animation.
  float elapsed() const { return static_cast<float>(elapsed_); }
  // The last animation that ended, Clip::None before any.
  Clip lastEnded() const { return lastEnded_; }
  bool isHidden() const { return hidden_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void End();

  Clip playing_ = Clip::None;
  Clip lastEnded_ = Clip::None;
  double elapsed_ = 0;
  bool hidden_ = false;
};

}  // namespace ui
