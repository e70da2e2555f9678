#include "platform/ui/UIAnimation.h"

#include "platform/engine/World.h"

namespace ui {
namespace {
// Frame steps add up in binary; an end within this of the duration counts as reached.
constexpr double kEndTolerance = 1e-6;
}  // namespace

float UIAnimation::Duration(Clip clip) const {
  switch (clip) {
    case Clip::Intro: return IntroDuration();
    case Clip::Outro: return OutroDuration();
    case Clip::None: break;
  }
  return 0;
}

void UIAnimation::Play(Clip clip) {
  if (clip == Clip::None) {
    Stop();
    return;
  }
  if (!gameObject().activeInHierarchy()) return;
  playing_ = clip;
  elapsed_ = 0;
  if (clip == Clip::Intro) hidden_ = false;
  if (Duration(clip) <= 0) End();
}

void UIAnimation::Stop() {
  playing_ = Clip::None;
  elapsed_ = 0;
}

void UIAnimation::OnEnable() {
  if (playIntroOnEnable) PlayIntro();
}

void UIAnimation::OnDisable() { Stop(); }

void UIAnimation::Update() {
  if (playing_ == Clip::None) return;
  elapsed_ += world().time().deltaTime;
  if (elapsed_ + kEndTolerance >= Duration(playing_)) End();
}

void UIAnimation::End() {
  const Clip ended = playing_;
  playing_ = Clip::None;
  elapsed_ = Duration(ended);
  lastEnded_ = ended;
  if (ended == Clip::Outro) hidden_ = true;
  // A listener may start the other animation or destroy the object; read nothing after.
  if (ended == Clip::Intro) {
    onIntroEnd.Invoke();
  } else if (ended == Clip::Outro) {
    onOutroEnd.Invoke();
  }
}

}  // namespace ui
