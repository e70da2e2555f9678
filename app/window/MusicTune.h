#pragma once
#include <array>
#include <string_view>

namespace app {

// A music track's tune, made by code since there are no sound files: soft chords, an arpeggio
// over them and a bass, four bars going round at 100 to 120 beats a minute. The clip's path
// chooses the key, tempo, chords and arpeggio, so each track has its own tune and the same one
// every time.
class MusicTune {
 public:
  explicit MusicTune(std::string_view path);

  // The tune t seconds after its start, in -1..1.
  float At(double t) const;
  // Seconds of one beat.
  double beat() const { return beat_; }

 private:
  static constexpr int kBars = 4;
  static constexpr int kSteps = 8;  // eighths of a bar

  struct Bar {
    std::array<double, 3> tones{};  // Hz of the chord, lowest first
    double bass = 0;                // Hz of its root, below the chord
  };

  double beat_ = 0.5;
  std::array<Bar, kBars> bars_{};
  std::array<int, kSteps> steps_{};  // the chord tone each eighth plays; 3 is the lowest an octave up
};

}  // namespace app
