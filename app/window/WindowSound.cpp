#include "app/window/WindowSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleController.h"

namespace app {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A long pause in the game's clock is not made up in one go.
constexpr double kMaxSpan = 0.25;
// Voice chat kept ahead of the game at most this long; older frames go.
constexpr std::size_t kMaxStream = WindowSound::kRate / 5;
constexpr float kEffects = 0.35f;
constexpr float kEngine = 0.15f;
// The music stays under the game's sounds.
constexpr float kMusic = 0.2f;
// A track comes in and goes out over this many seconds, also at each turn of a loop.
constexpr double kMusicFade = 1.0;

bool Has(std::string_view path, std::string_view part) { return path.find(part) != std::string_view::npos; }

// Each kind of clip has its own voice. The playlist's tracks lie in "Sound" itself, the
// game's other sounds in folders below it or named above.
std::pair<WindowSound::Voice, float> VoiceOf(std::string_view path) {
  using enum WindowSound::Voice;
  if (Has(path, "Horn")) return {Horn, 0};
  if (Has(path, "Hit") || Has(path, "Crash") || Has(path, "Exhaust")) return {Noise, 0};
  if (Has(path, "Beep")) return {Beep, 1000};
  if (Has(path, "Warning")) return {Beep, 660};
  if (path.starts_with("Sound/UI/")) {
    // A pitch of its own for every interface sound, between 500 and 1300 Hz.
    const std::size_t h = std::hash<std::string_view>{}(path);
    return {Tone, 500.0f + static_cast<float>(h % 801)};
  }
  if (path.starts_with("Sound/") && path.find('/', 6) == std::string_view::npos) return {Music, 0};
  return {Silent, 0};
}

}  // namespace

WindowSound::WindowSound(engine::World& world) : world_(world), mixedTo_(std::llround(world.time().time * kRate)) {}

void WindowSound::TakeStarts() {
  for (const audio::PlayEvent& e : capture_.Plays()) {
    const auto [voice, pitch] = VoiceOf(e.clip);
    // A source's clip played again replaces what it played; one-shots go on top.
    if (!e.oneShot) {
      std::erase_if(playing_, [&](const Playing& p) { return !p.oneShot && p.origin == e.origin; });
    }
    if (voice == Voice::Silent || e.length <= 0 || !e.origin) continue;
    Playing p;
    p.voice = voice;
    p.pitch = pitch;
    p.start = e.time;
    p.length = e.length;
    p.volume = e.volume;
    p.level = voice == Voice::Music ? kMusic : kEffects;
    p.loop = e.loop;
    p.oneShot = e.oneShot;
    p.noise = static_cast<std::uint32_t>(std::hash<std::string>{}(e.clip)) | 1u;
    p.origin = e.origin;
    if (voice == Voice::Music) p.tune.emplace(e.clip);
    playing_.push_back(std::move(p));
  }
  for (const audio::StreamEvent& e : capture_.Streams()) {
    if (!e.origin) continue;
    auto it = std::find_if(streams_.begin(), streams_.end(), [&](const Stream& s) { return s.origin == e.origin; });
    if (it == streams_.end()) it = streams_.insert(streams_.end(), Stream{e.origin, {}, std::nullopt});
    for (std::int16_t s : e.samples) it->samples.push_back(static_cast<float>(s) / 32768.0f * e.volume);
    while (it->samples.size() > kMaxStream) it->samples.pop_front();
  }
  capture_.Clear();
}

// Switched off or stopped before its end: the sound stops where the mixing stands. A sound that
// simply ran out is mixed to its end.
bool WindowSound::Stopped(const Playing& p, double now) const {
  const audio::AudioSource* source = p.origin.get();
  if (!source) return true;
  if (source->isPlaying()) return false;
  return p.loop || now - p.start < p.length;
}

float WindowSound::Sample(Playing& p, double at) const {
  const double t = at - p.start;
  if (t < 0) return 0;
  const double local = p.loop ? std::fmod(t, static_cast<double>(p.length)) : t;
  if (!p.loop && t >= p.length) return 0;
  // Short fades at both ends keep the starts and stops from clicking.
  const double fade = std::min({1.0, local / 0.004, (p.length - local) / 0.004});
  switch (p.voice) {
    case Voice::Silent:
      return 0;
    case Voice::Tone:
      return static_cast<float>(fade * std::exp(-3 * local / p.length) * std::sin(kTwoPi * p.pitch * local));
    case Voice::Beep:
      return static_cast<float>(fade * std::sin(kTwoPi * p.pitch * local));
    case Voice::Horn:
      return static_cast<float>(fade * 0.5 * (std::sin(kTwoPi * 400 * local) + std::sin(kTwoPi * 500 * local)));
    case Voice::Music: {
      const double ends = std::clamp(std::min(local, p.length - local) / kMusicFade, 0.0, 1.0);
      return static_cast<float>(ends) * p.tune->At(local);
    }
    case Voice::Noise: {
      p.noise ^= p.noise << 13;
      p.noise ^= p.noise >> 17;
      p.noise ^= p.noise << 5;
      const double white = static_cast<double>(p.noise) / 2147483648.0 - 1.0;
      return static_cast<float>(fade * std::exp(-6 * local / p.length) * white);
    }
  }
  return 0;
}

// The first running car's engine: a tone from 57 Hz at idle to about 260 Hz at the limit,
// gliding from the last frame's pitch so it never jumps.
void WindowSound::MixEngine(std::vector<float>& out) {
  const vehicle::VehicleController* car = nullptr;
  for (const vehicle::VehicleController* c : world_.FindObjectsOfType<vehicle::VehicleController>()) {
    if (c->engineRunning) {
      car = c;
      break;
    }
  }
  if (!car) {
    engineHz_ = 0;
    return;
  }
  const float target = 30.0f + std::max(0.0f, car->engineRPM) / 30.0f;
  const float from = engineHz_ > 0 ? engineHz_ : target;
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double hz = from + (target - from) * static_cast<double>(i) / static_cast<double>(n);
    enginePhase_ = std::fmod(enginePhase_ + kTwoPi * hz / kRate, kTwoPi);
    out[i] += static_cast<float>(kEngine * (std::sin(enginePhase_) + 0.3 * std::sin(2 * enginePhase_)));
  }
  engineHz_ = target;
}

WindowSound::Gains WindowSound::Place(const engine::Vector3& at, const Listener& listener) {
  const engine::Vector3 local = engine::Inverse(listener.rotation) * (at - listener.position);
  const float distance = local.Magnitude();
  const float level = distance > kNear ? kNear / distance : 1.0f;
  // Left or right of the way the camera looks, from -1 (all left) to 1; above or below is the middle.
  const float across = std::hypot(local.x, local.z);
  const float side = across > 0.01f ? std::clamp(local.x / across, -1.0f, 1.0f) : 0.0f;
  // The far ear still hears a fifth, as a head shades it rather than shuts it out.
  return {level * (1 - 0.8f * std::max(0.0f, side)), level * (1 - 0.8f * std::max(0.0f, -side))};
}

// Each voice at its speaker as seen from the listener, gliding to this span's place so a
// moving car never clicks; a speaker that is gone takes its voice with it.
void WindowSound::MixStreams(std::vector<float>& stereo) {
  std::erase_if(streams_, [](const Stream& s) { return !s.origin; });
  const std::size_t n = stereo.size() / 2;
  for (Stream& s : streams_) {
    const Gains to = listener_ ? Place(s.origin->transform().position(), *listener_) : Gains{};
    const Gains from = s.gains.value_or(to);
    const std::size_t count = std::min(n, s.samples.size());
    for (std::size_t i = 0; i < count; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(n);
      const float v = s.samples.front();
      s.samples.pop_front();
      stereo[2 * i] += v * (from.left + (to.left - from.left) * f);
      stereo[2 * i + 1] += v * (from.right + (to.right - from.right) * f);
    }
    s.gains = to;
  }
}

std::vector<float> WindowSound::Mix() {
  TakeStarts();
  const double now = world_.time().time;
  const std::int64_t end = std::llround(now * kRate);
  const std::int64_t first = std::max(mixedTo_, end - static_cast<std::int64_t>(kMaxSpan * kRate));
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(0, end - first));
  const double from = static_cast<double>(first) / kRate;
  mixedTo_ = std::max(mixedTo_, end);
  std::vector<float> out(n, 0.0f);
  std::erase_if(playing_, [&](const Playing& p) { return Stopped(p, now); });
  for (Playing& p : playing_) {
    // A source's own clip follows the source's volume (the music goes down while driving),
    // gliding over the span so it never clicks; a one-shot keeps the volume it started at.
    const float to = p.oneShot ? p.volume : p.origin->volume;
    const float step = n > 0 ? (to - p.volume) / static_cast<float>(n) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
      const float volume = p.volume + step * static_cast<float>(i);
      out[i] += p.level * volume * Sample(p, from + static_cast<double>(i) / kRate);
    }
    p.volume = to;
  }
  std::erase_if(playing_, [&](const Playing& p) { return !p.loop && now - p.start >= p.length; });
  MixEngine(out);
  // The game's own sounds in the middle, the voices where they are.
  std::vector<float> stereo(2 * n);
  for (std::size_t i = 0; i < n; ++i) stereo[2 * i] = stereo[2 * i + 1] = out[i];
  MixStreams(stereo);
  for (float& s : stereo) s = std::clamp(s, -1.0f, 1.0f);
  return stereo;
}

}  // namespace app
