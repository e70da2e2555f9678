/*
 * Follows voice from a sound source to a loudspeaker: first the codec, the input settings, WAV
 * reading and the microphone alone, then the whole path in a room of three clients. There a
 * Recorder encodes 20 ms frames and sends them through its client, the server relays them, and a
 * VoicePlayer on another client decodes them for the speaker that carries the sender's actor
 * number. The fixture's Run loop drives world, server and clients in a fixed order on one clock.
 * Opus is lossy, so decoded sound is judged by level and pitch, not sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/rooms/InProcessTransport.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomServer.h"
#include "platform/voice/CaptureDevice.h"
#include "platform/voice/OpusCodec.h"
#include "platform/voice/Recorder.h"
#include "platform/voice/VoiceInput.h"
#include "platform/voice/VoicePlayer.h"
#include "platform/voice/VoiceSpeaker.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/RoomTestPeer.h"

namespace {

using rooms::Bytes;

// Level as a fraction of full scale: a constant 16384 gives 0.5. The samples must not be empty,
// since the sum is divided by their count; callers check the size first.
double Rms(const voice::Samples& s) {
  double sum = 0;
  for (auto v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// Builds a WAV file in memory with a 44-byte header. Samples are written as 16 bits whatever
// `bits` says; that argument changes only its header field, which is enough to test that another
// depth is refused.
std::string Wav(int channels, int rate, int bits, const std::vector<std::int16_t>& interleaved) {
  // WAV numbers are little-endian, so the low byte goes first: 48000 is 0xBB80 and is written 80
  // BB 00 00.
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
  };
  std::string data;
  for (auto v : interleaved) u16(data, static_cast<std::uint16_t>(v));
  std::string out = "RIFF";
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
  // the data chunk's header, then the data. 960 mono samples make 1920 data bytes and 1956 here.
  u32(out, static_cast<std::uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  // The format chunk's length, the sum of the six fields below: 2 + 2 + 4 + 4 + 2 + 2. The first
  // of them, 1, marks plain PCM.
  u32(out, 16);
  u16(out, 1);
  u16(out, static_cast<std::uint16_t>(channels));
  u32(out, static_cast<std::uint32_t>(rate));
  u32(out, static_cast<std::uint32_t>(rate * channels * 2));
  u16(out, static_cast<std::uint16_t>(channels * 2));
  u16(out, static_cast<std::uint16_t>(bits));
  out += "data";
  u32(out, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

// The microphone as the front end would open it, fed by the test as a device is fed by its
// driver. `opens` false: there is no capture device.
class FedMicrophone {
 public:
  bool opens = true;
  FedMicrophone() {
    // The opener keeps `this` and reads `opens` at each call, so a test can change the answer
    // between two inputs. That is also why the class cannot be copied.
    voice::InstallCaptureOpener([this](std::string& error) -> std::unique_ptr<voice::CaptureDevice> {
      if (!opens) {
        error = "no device here";
        return nullptr;
      }
      // The device shares ownership of the queue, so an input that outlives this object still
      // reads valid memory.
      return std::make_unique<Device>(heard_);
    });
  }
  // Takes the opener away again, since it would otherwise point at a destroyed object and leak
  // into later tests.
  ~FedMicrophone() { voice::InstallCaptureOpener(nullptr); }
  FedMicrophone(const FedMicrophone&) = delete;
  FedMicrophone& operator=(const FedMicrophone&) = delete;

  void Hear(std::span<const std::int16_t> samples) { heard_->insert(heard_->end(), samples.begin(), samples.end()); }
  std::size_t Waiting() const { return heard_->size(); }

 private:
  struct Device : voice::CaptureDevice {
    explicit Device(std::shared_ptr<std::deque<std::int16_t>> h) : heard(std::move(h)) {}
    bool Take(std::span<std::int16_t> out) override {
      // All or nothing: with 900 samples queued and 960 asked for, the queue stays as it is, and
      // the samples wait until the rest arrives.
      if (heard->size() < out.size()) return false;
      std::copy_n(heard->begin(), out.size(), out.begin());
      heard->erase(heard->begin(), heard->begin() + static_cast<std::ptrdiff_t>(out.size()));
      return true;
    }
    std::shared_ptr<std::deque<std::int16_t>> heard;
  };
  std::shared_ptr<std::deque<std::int16_t>> heard_ = std::make_shared<std::deque<std::int16_t>>();
};

// Upward zero crossings a second.
double Pitch(const std::vector<std::int16_t>& s) {
  int crossings = 0;
  // Counting only the step from negative to non-negative gives one count per cycle; counting both
  // directions would double the pitch.
  for (std::size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings * static_cast<double>(voice::kSampleRate) / static_cast<double>(s.size());
}

TEST(VoiceCodec, ATonePassesAndGarbageDoesNot) {
  voice::VoiceInput tone("tone");
  voice::VoiceEncoder encoder;
  voice::VoiceDecoder decoder;
  double level = 0;
  // One encoder and one decoder serve all twenty frames because both carry state from frame to
  // frame. `level` keeps the last frame only, when the codec has settled.
  for (int i = 0; i < 20; ++i) {
    const auto bytes = encoder.Encode(tone.NextFrame());
    ASSERT_FALSE(bytes.empty());
    EXPECT_LE(bytes.size(), voice::kMaxFrameBytes);
    auto decoded = decoder.Decode(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), static_cast<std::size_t>(voice::kFrameSamples));
    level = Rms(*decoded);
  }
  // A sine of amplitude 8000 has an RMS of 8000 / sqrt(2).
  EXPECT_NEAR(level, 8000 / std::sqrt(2.0) / 32768.0, 0.03);

  // A wrong frame size gives empty bytes from the encoder, and a bad packet gives no value from
  // the decoder; neither throws.
  EXPECT_TRUE(encoder.Encode(voice::Samples(100)).empty());
  EXPECT_FALSE(decoder.Decode({}));
  EXPECT_FALSE(decoder.Decode(Bytes(2000, 0x55)));
  // A valid packet of 60 ms is not a 20 ms frame.
  EXPECT_FALSE(decoder.Decode({0x18, 0x00, 0x00}));
}

TEST(VoiceInput, SettingChoosesTheSource) {
  EXPECT_FALSE(voice::VoiceInput("").HasSound());
  EXPECT_TRUE(voice::VoiceInput("").NextFrame().empty());
  EXPECT_TRUE(voice::VoiceInput("tone").HasSound());
  // An unreadable path still constructs an input. The failure shows as no sound together with a
  // reason in Error.
  voice::VoiceInput missing("/no/such/file.wav");
  EXPECT_FALSE(missing.HasSound());
  EXPECT_FALSE(missing.Error().empty());
}

TEST(VoiceInput, TheMicrophoneGivesWhole20msFramesAsTheyComeIn) {
  // A game that cannot open a capture device (or has no way to) says why.
  EXPECT_FALSE(voice::VoiceInput("microphone").HasSound());
  // No opener is installed at this point, so the bracketed reason is the built-in one. Below, the
  // opener's own error text takes its place.
  EXPECT_EQ(voice::VoiceInput("microphone").Error(), "no capture device (this game has no audio input)");
  FedMicrophone mic;
  mic.opens = false;
  voice::VoiceInput none("microphone");
  EXPECT_FALSE(none.HasSound());
  EXPECT_EQ(none.Error(), "no capture device (no device here)");

  mic.opens = true;
  // A new input is needed here: `none` was made while the device refused to open.
  voice::VoiceInput input("microphone");
  EXPECT_TRUE(input.HasSound());
  EXPECT_EQ(input.Error(), "");
  std::vector<std::int16_t> heard(1500);
  // A ramp in which each sample equals its index, so a lost, repeated or reordered sample would
  // break the comparison below.
  for (std::size_t i = 0; i < heard.size(); ++i) heard[i] = static_cast<std::int16_t>(i);
  mic.Hear(std::span(heard).first(900));
  EXPECT_TRUE(input.NextFrame().empty());  // not yet 20 ms
  mic.Hear(std::span(heard).subspan(900));
  const voice::Samples frame = input.NextFrame();
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(voice::kFrameSamples));
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), heard.begin()));
  EXPECT_TRUE(input.NextFrame().empty());
  // 1500 fed less one frame of 960; the rest stays queued for the next frame.
  EXPECT_EQ(mic.Waiting(), 540u);
}

TEST(VoiceInput, WavFilesBecome48kMono) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t samples;  // 0: refused
  };
  const std::vector<std::int16_t> stereo24k(2 * 2400, 1000);  // 0.1 s
  // The 24 kHz case holds 2400 samples per channel. Doubling the rate puts one new sample in each
  // of the 2399 gaps and none after the last: 2400 + 2399 = 4799.
  const std::vector<Case> cases = {
      {"stereo 24 kHz", Wav(2, 24000, 16, stereo24k), 4799},
      {"mono 48 kHz", Wav(1, 48000, 16, std::vector<std::int16_t>(960, -500)), 960},
      {"8-bit", Wav(1, 48000, 8, std::vector<std::int16_t>(480, 0)), 0},
      {"no data", Wav(1, 48000, 16, {}), 0},
      {"not RIFF", std::string("RIFX") + std::string(40, '\0'), 0},
      {"short", "RIFF", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto samples = voice::ReadWav(c.bytes, error);
    EXPECT_EQ(samples.size(), c.samples) << c.what;
    // An error text comes exactly when no samples do, so a caller may test either.
    EXPECT_EQ(error.empty(), c.samples != 0) << c.what;
  }
  std::string error;
  const auto mixed = voice::ReadWav(Wav(2, 48000, 16, {1000, 3000}), error);
  ASSERT_EQ(mixed.size(), 1u);
  // Channels are averaged, (1000 + 3000) / 2, not summed, which could overflow 16 bits.
  EXPECT_EQ(mixed[0], 2000);
}

// A room of three bare clients on the in-process network, the world's clock driving all.
class VoiceRoomTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the client goes before the transport it refers to.
  struct Peer {
    std::unique_ptr<rooms::ClientTransport> transport;
    std::unique_ptr<rooms::RoomClient> client;
    testing_rooms::RecordingListener events;
  };

  VoiceRoomTest() : net_(rooms::InProcessNetwork::Create(harness_.clock(), {0.01, 0.03, 0.0, 3})) {
    serverTransport_ = net_->Listen("eu");
    server_ = std::make_unique<rooms::RoomServer>(*serverTransport_, harness_.clock());
    for (const char* name : {"Ann", "Ben", "Cem"}) {
      auto p = std::make_unique<Peer>();
      p->transport = net_->NewClient();
      p->client = std::make_unique<rooms::RoomClient>(*p->transport, harness_.clock());
      p->client->AddListener(&p->events);
      p->client->Connect("eu", name, name, "3.00");
      peers_.push_back(std::move(p));
    }
    // Requests are answered only as frames run, so each step of the set-up waits for the one
    // before: connect, create, then join by the room name the first client has learnt.
    Run(0.3);
    peers_[0]->client->CreateRoom({4, "", {}, {}});
    Run(0.3);
    for (int i = 1; i < 3; ++i) peers_[i]->client->JoinRoom(peers_[0]->client->Room().name, "");
    Run(0.3);
  }

  // The world's voice parts let go of their clients before the clients go.
  ~VoiceRoomTest() override {
    // This body runs while all members still exist. Left to member order, `peers_` would be
    // destroyed before the world in `harness_`, and the voice parts would hold dead clients.
    for (engine::GameObject* root : harness_.world().Roots()) root->SetActive(false);
  }

  void Run(double seconds) {
    // Rounded up, so at least the time asked for passes; Run(kStep) is exactly one frame.
    const int frames = static_cast<int>(std::ceil(seconds / testing_support::HeadlessWorld::kStep));
    for (int i = 0; i < frames; ++i) {
      // The hook goes first so that sound fed here is there for the recorder in the same world
      // frame. The server then handles what was sent before the clients pump.
      if (eachFrame) eachFrame();
      harness_.RunFrame();
      server_->Update();
      for (auto& p : peers_) p->client->Pump();
    }
  }

  // Asked of the client rather than assumed from the index; it has meaning only once that client
  // is in the room.
  int Actor(int i) const { return peers_[i]->client->LocalActor(); }

  // A speaker object for that actor with its audio source.
  audio::AudioSource& Speaker(int actor) {
    engine::GameObject& o = harness_.world().CreateObject("Speaker " + std::to_string(actor));
    o.AddComponent<voice::VoiceSpeaker>().actor = actor;
    auto& source = o.AddComponent<audio::AudioSource>();
    source.playOnAwake = false;
    return source;
  }

  // Called at the start of each frame of Run when set. A hook that captures a test's locals needs
  // them alive for every later Run.
  std::function<void()> eachFrame;
  // The order of these members matters: network, server and clients all use the clock in
  // `harness_`, so it is built before them and destroyed after them. `peers_` comes last so that
  // the clients go first.
  testing_support::HeadlessWorld harness_;
  std::shared_ptr<rooms::InProcessNetwork> net_;
  std::unique_ptr<rooms::ServerTransport> serverTransport_;
  std::unique_ptr<rooms::RoomServer> server_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

// Notes the sender of each delivered frame, which gives both the number of frames and their
// stamps. The client is handed a pointer, so a test removes the counter before it goes out of
// scope.
struct VoiceCounter : rooms::RoomListener {
  std::vector<int> senders;
  void OnVoice(int sender, const Bytes&) override { senders.push_back(sender); }
};

TEST_F(VoiceRoomTest, ServerRelaysStampedBoundedFrames) {
  ASSERT_TRUE(peers_[2]->client->InRoom());
  VoiceCounter ann, ben, cem;
  peers_[0]->client->AddListener(&ann);
  peers_[1]->client->AddListener(&ben);
  peers_[2]->client->AddListener(&cem);

  // 100 frames within one second: the server passes 60, to the others only, stamped.
  for (int i = 0; i < 100; ++i) peers_[0]->client->SendVoice(Bytes(40, static_cast<std::uint8_t>(i)));
  Run(0.5);
  EXPECT_TRUE(ann.senders.empty());
  EXPECT_EQ(ben.senders.size(), 60u);
  EXPECT_EQ(cem.senders.size(), 60u);
  for (int s : ben.senders) EXPECT_EQ(s, Actor(0));

  // An oversized frame sent raw is refused by the server and reaches nobody.
  ben.senders.clear();
  Run(1.0);
  // Put together by hand, operation byte first and then the blob, and sent on the transport so
  // that the client's own sending code has no say. An Opus frame holds at most 1275 bytes; this is
  // one more.
  Bytes raw{static_cast<std::uint8_t>(rooms::ClientOp::Voice)};
  rooms::WireWriter w;
  w.Blob(Bytes(1276, 1));
  raw.insert(raw.end(), w.Data().begin(), w.Data().end());
  const int droppedBefore = server_->DroppedCount();
  peers_[2]->transport->Send(rooms::Channel::Unreliable, raw);
  Run(0.3);
  EXPECT_TRUE(ben.senders.empty());
  // A rise of exactly one shows that the frame reached the server and was refused there, not lost
  // on the way.
  EXPECT_EQ(server_->DroppedCount(), droppedBefore + 1);
  peers_[0]->client->RemoveListener(&ann);
  peers_[1]->client->RemoveListener(&ben);
  peers_[2]->client->RemoveListener(&cem);
}

TEST_F(VoiceRoomTest, RecorderSendsWhileTransmittingAndSpeakersPlayWhileOn) {
  engine::GameObject& mine = harness_.world().CreateObject("Voice");
  auto& recorder = mine.AddComponent<voice::Recorder>();
  recorder.client = peers_[0]->client.get();
  recorder.SetInput("tone");
  engine::GameObject& theirs = harness_.world().CreateObject("Ben's voice");
  auto& player = theirs.AddComponent<voice::VoicePlayer>();
  player.client = peers_[1]->client.get();
  player.SetEnabled(false);
  player.SetEnabled(true);  // registers with the client it was given
  const int ann = Actor(0);
  audio::AudioSource& annOnBen = Speaker(ann);

  Run(1.0);
  // Capturing goes on while transmission is off, about 50 frames in the second, but nothing
  // leaves. With no frame received, the player has made no decoder for Ann.
  EXPECT_EQ(recorder.FramesSent(), 0);
  EXPECT_GT(recorder.FramesCaptured(), 45);
  EXPECT_FALSE(player.HasDecoder(ann));

  recorder.TransmitEnabled = true;
  Run(1.0);
  // One second holds 50 frames of 20 ms; the margin covers where the frame boundaries fall.
  EXPECT_NEAR(recorder.FramesSent(), 50, 2);
  EXPECT_TRUE(player.HasDecoder(ann));
  EXPECT_GT(annOnBen.StreamFrames(), 40);
  // The tone's amplitude of 8000 gives an RMS near 0.173 of full scale, so this checks that sound
  // arrives at its own loudness and not merely that frames do.
  EXPECT_NEAR(annOnBen.StreamLevel(), 8000 / std::sqrt(2.0) / 32768.0, 0.04);

  // A switched-off speaker stays silent; back on, it plays again.
  annOnBen.SetEnabled(false);
  // Read after switching off and before time runs on. Ann keeps transmitting meanwhile, so an
  // unchanged count means that the source itself holds still.
  const int heard = annOnBen.StreamFrames();
  Run(0.5);
  EXPECT_EQ(annOnBen.StreamFrames(), heard);
  annOnBen.SetEnabled(true);
  Run(0.5);
  EXPECT_GT(annOnBen.StreamFrames(), heard);

  recorder.TransmitEnabled = false;
  const int sent = recorder.FramesSent();
  Run(0.5);
  EXPECT_EQ(recorder.FramesSent(), sent);

  // The speaker's decoder goes with the player.
  peers_[0]->client->LeaveRoom();
  Run(0.5);
  EXPECT_FALSE(player.HasDecoder(ann));
  // This covers the half second with the speaker off too: frames that nobody plays are not counted
  // as dropped.
  EXPECT_EQ(player.DroppedFrames(), 0);
}

// A voice from Ann's microphone to the speaker of her car on Ben's side: a WAV of a 300 Hz tone
// fed 48 kHz a second, as a device is, is what Ben's speaker plays; once the microphone goes
// quiet nothing more is sent.
TEST_F(VoiceRoomTest, TheMicrophoneIsHeardAtTheOtherPlayersSpeaker) {
  FedMicrophone mic;
  std::vector<std::int16_t> tone(voice::kSampleRate);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    tone[i] = static_cast<std::int16_t>(std::lround(6000 * std::sin(2 * std::numbers::pi * 300 * static_cast<double>(i) / voice::kSampleRate)));
  }
  std::string error;
  const voice::Samples wav = voice::ReadWav(Wav(1, voice::kSampleRate, 16, tone), error);
  ASSERT_EQ(wav.size(), tone.size()) << error;
  std::size_t fed = 0;
  eachFrame = [&] {
    // 800 samples for each world frame, less than a voice frame of 960, so the recorder has to
    // gather across frames. After the last sample `n` is 0 and the hook feeds nothing, which the
    // later Run relies on.
    const std::size_t n = std::min<std::size_t>(voice::kSampleRate / 60, wav.size() - fed);
    mic.Hear(std::span(wav).subspan(fed, n));
    fed += n;
  };

  engine::GameObject& mine = harness_.world().CreateObject("Voice");
  auto& recorder = mine.AddComponent<voice::Recorder>();
  recorder.client = peers_[0]->client.get();
  recorder.SetInput("microphone");
  recorder.TransmitEnabled = true;
  engine::GameObject& theirs = harness_.world().CreateObject("Ben's voice");
  auto& player = theirs.AddComponent<voice::VoicePlayer>();
  player.client = peers_[1]->client.get();
  player.SetEnabled(false);
  player.SetEnabled(true);
  audio::AudioSource& annOnBen = Speaker(Actor(0));
  // Has to exist before the run, since it collects the streams played while it is alive.
  audio::AudioCapture played;

  // Half a second longer than the sound, time for the queue to empty and for sending to stop.
  // 48000 samples are exactly 50 frames, so none is left waiting.
  Run(1.5);
  EXPECT_NEAR(recorder.FramesSent(), 50, 2);
  EXPECT_FALSE(recorder.Sending());
  EXPECT_EQ(mic.Waiting(), 0u);
  std::vector<std::int16_t> heard;
  for (const audio::StreamEvent& e : played.Streams()) {
    // Streams are picked by their source, so only what Ann's speaker on Ben's side played is
    // measured.
    if (e.origin == &annOnBen) heard.insert(heard.end(), e.samples.begin(), e.samples.end());
  }
  // Up to five of the 50 frames may be missing. The check also guarantees that the five skipped
  // below exist.
  ASSERT_GE(heard.size(), 45u * voice::kFrameSamples);
  // Past the codec's first frames.
  const std::vector<std::int16_t> settled(heard.begin() + 5 * voice::kFrameSamples, heard.end());
  EXPECT_NEAR(Pitch(settled), 300, 5);
  EXPECT_NEAR(Rms(settled), 6000 / std::sqrt(2.0) / 32768.0, 0.03);
  EXPECT_EQ(player.DroppedFrames(), 0);

  // What a device hands over late comes out at once, not a frame per 20 ms behind it.
  const int sent = recorder.FramesSent();
  mic.Hear(std::span(wav).first(5 * voice::kFrameSamples + 100));
  Run(testing_support::HeadlessWorld::kStep);
  // 4900 samples hold five whole frames, all sent within one world frame; the odd 100 stay queued
  // until they can fill another.
  EXPECT_EQ(recorder.FramesSent(), sent + 5);
  EXPECT_EQ(mic.Waiting(), 100u);
}

// Without a capture device the game says so once and sends nothing, however long it talks.
TEST_F(VoiceRoomTest, NoCaptureDeviceIsSaidOnceAndSendsNothing) {
  FedMicrophone mic;
  mic.opens = false;
  // Created before the recorder is given its input, so a message logged while the input is being
  // set is caught as well.
  engine::LogCapture log;
  engine::GameObject& mine = harness_.world().CreateObject("Voice");
  auto& recorder = mine.AddComponent<voice::Recorder>();
  recorder.client = peers_[0]->client.get();
  recorder.SetInput("microphone");
  recorder.TransmitEnabled = true;
  VoiceCounter ben;
  peers_[1]->client->AddListener(&ben);
  // A second is about 50 chances to send, so a message repeated for each frame would show in the
  // counts below.
  Run(1.0);
  EXPECT_EQ(recorder.FramesSent(), 0);
  EXPECT_TRUE(ben.senders.empty());
  // Two separate messages, each expected once: why the input has no sound, and that transmission
  // is on with nothing to send.
  EXPECT_EQ(log.Count("voice input: no capture device (no device here)"), 1);
  EXPECT_EQ(log.Count("voice: nothing to send, no voice input"), 1);
  peers_[1]->client->RemoveListener(&ben);
}

}  // namespace
