/*
 * Checks the binary form of a vehicle's state and the movement of a remote copy toward it.
 * WriteVehicleState and ReadVehicleState are run as a pair: a good state must come back equal, and
 * a packet with a wrong size or an impossible value must give no state. GlideToward is then
 * stepped with a pose, a received state, the age of that state in seconds and the time step, to
 * see when it glides, jumps or stops.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "multiplayer/VehicleStateStream.h"

namespace {

// Each wheel gets its own camber, -1.5, -0.5, 0.5 and 1.5 for four, so swapped or repeated wheels
// would show up in the comparison.
VehicleStreamState Sample(std::size_t wheels) {
  VehicleStreamState s;
  s.gasInput = 0.75f;
  s.steerInput = -0.25f;
  s.currentGear = 3;
  s.direction = -1;
  s.engineRunning = true;
  s.indicatorsOn = 2;
  for (std::size_t i = 0; i < wheels; ++i) s.cambers.push_back(static_cast<float>(i) - 1.5f);
  s.drivenWheels = 3;
  s.totalGears = 6;
  s.useTurbo = true;
  s.position = {1, 2, 3};
  s.rotation = engine::Quaternion::Euler(0, 90, 0);
  s.velocity = {4, 0, -2};
  return s;
}

TEST(VehicleStateStream, RoundTripsLittleEndianWithEachWheelsCamber) {
  for (std::size_t wheels : {4u, 6u}) {
    const VehicleStreamState s = Sample(wheels);
    const rooms::Bytes bytes = WriteVehicleState(s);
    EXPECT_EQ(bytes.size(), VehicleStreamState::Bytes(wheels));
    // Each wheel adds one 4-byte float to the fixed part: 203 bytes for four wheels, 211 for six.
    EXPECT_EQ(bytes.size(), 187 + 4 * wheels);
    // The reader is told the number of wheels by its caller and holds the packet's length against
    // it.
    const auto back = ReadVehicleState(bytes, wheels);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
  }
  // Row 1 first, little-endian: 0.75f is 00 00 40 3F.
  const rooms::Bytes bytes = WriteVehicleState(Sample(4));
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<std::uint8_t>{0, 0, 0x40, 0x3F}));
}

TEST(VehicleStateStream, ABadPacketIsDroppedWhole) {
  const rooms::Bytes good = WriteVehicleState(Sample(4));
  // Offsets: 7 floats, gear and direction, two switches, fuel, three switches, then indicators.
  constexpr std::size_t kDirection = 7 * 4 + 4;
  // The offsets come to 32 for the direction, 36 for the first switch and 45 for the indicators.
  // They must move with the layout, or the patches would spoil other fields.
  constexpr std::size_t kFirstSwitch = 9 * 4;
  constexpr std::size_t kIndicators = 9 * 4 + 2 + 4 + 3;
  // Overwrites bytes in a copy and keeps the length, so such a packet can be refused only for its
  // value, not for its size.
  auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
    rooms::Bytes b = good;
    std::copy(patch.begin(), patch.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  float nan = std::numeric_limits<float>::quiet_NaN();
  std::uint8_t nanBytes[4];
  std::memcpy(nanBytes, &nan, 4);
  struct Case {
    const char* what;
    rooms::Bytes bytes;
    std::size_t wheels;
  };
  // The integers are written low byte first, so FE FF FF FF is -2. The good packet carries
  // direction -1 and is accepted elsewhere, which makes -2 the first value refused on that side.
  const std::vector<Case> cases = {
      {"empty", {}, 4},
      {"one byte short", rooms::Bytes(good.begin(), good.end() - 1), 4},
      {"one byte long", [&] { auto b = good; b.push_back(0); return b; }(), 4},
      {"another wheel count", good, 6},
      {"a NaN gas", with(0, {nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3]}), 4},
      {"a switch of 2", with(kFirstSwitch, {2}), 4},
      {"indicators 4", with(kIndicators, {4, 0, 0, 0}), 4},
      {"direction 2", with(kDirection, {2, 0, 0, 0}), 4},
      {"direction -2", with(kDirection, {0xFE, 0xFF, 0xFF, 0xFF}), 4},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadVehicleState(c.bytes, c.wheels)) << c.what;
  // A parked car's direction, 0, is a state like the others.
  const auto parked = ReadVehicleState(with(kDirection, {0, 0, 0, 0}), 4);
  ASSERT_TRUE(parked);
  EXPECT_EQ(parked->direction, 0);
}

TEST(VehicleStateStream, GlidesWithinFifteenMetresJumpsBeyondAndStopsAfterASecond) {
  VehicleStreamState r = Sample(4);
  r.position = {0, 0, 0};
  r.velocity = {0, 0, 0};
  r.rotation = engine::Quaternion::Identity();
  const float step = 0.02f;
  // 14.9 m away: a tenth of the way in one step.
  VehiclePose glided = GlideToward({{14.9f, 0, 0}, {}}, r, 0, step);
  // One step of 0.02 s closes a tenth of the gap, so 14.9 m becomes 13.41 m.
  EXPECT_NEAR(glided.position.x, 14.9f * 0.9f, 1e-4);
  // 15 m away: there at once.
  VehiclePose jumped = GlideToward({{15, 0, 0}, {}}, r, 0, step);
  EXPECT_FLOAT_EQ(jumped.position.x, 0);

  // A stalled stream carries the car on for a second of its velocity, then no further.
  r.velocity = {10, 0, 0};
  VehiclePose pose{{0, 0, 0}, {}};
  // i * step is the age of the last state, here up to 10 seconds. At 10 m/s the car would be near
  // 100 m if it were carried on all that time, but it settles at 10 m.
  for (int i = 0; i < 500; ++i) pose = GlideToward(pose, r, i * step, step);
  EXPECT_NEAR(pose.position.x, 10, 0.01);
  const float at = pose.position.x;
  // Two more seconds of silence must not move it by more than a millimetre.
  for (int i = 500; i < 600; ++i) pose = GlideToward(pose, r, i * step, step);
  EXPECT_NEAR(pose.position.x, at, 0.001);
}

TEST(VehicleStateStream, AStateNoCarCouldBeInIsDropped) {
  struct Case {
    const char* what;
    void (*spoil)(VehicleStreamState&);
  };
  // Each entry spoils one field. In "too fast" no single component is above kStreamMaxSpeed, but
  // the length of the velocity is. The last rotation has length 3 where a rotation needs 1.
  const Case cases[] = {
      {"far away", [](VehicleStreamState& s) { s.position.x = 3.0e38f; }},
      {"just past the world", [](VehicleStreamState& s) { s.position.z = -kStreamWorldExtent - 1; }},
      {"too fast", [](VehicleStreamState& s) { s.velocity = {kStreamMaxSpeed, 1, 0}; }},
      {"no rotation", [](VehicleStreamState& s) { s.rotation = {0, 0, 0, 0}; }},
      {"a stretched rotation", [](VehicleStreamState& s) { s.rotation = {0, 0, 0, 3}; }},
  };
  for (const Case& c : cases) {
    VehicleStreamState s = Sample(4);
    c.spoil(s);
    EXPECT_FALSE(ReadVehicleState(WriteVehicleState(s), 4)) << c.what;
  }
  // At the edges, still a car.
  VehicleStreamState edge = Sample(4);
  // The extent itself is allowed on both sides, while one metre past it is refused above.
  edge.position = {kStreamWorldExtent, -kStreamWorldExtent, 0};
  edge.velocity = {kStreamMaxSpeed - 1, 0, 0};
  EXPECT_TRUE(ReadVehicleState(WriteVehicleState(edge), 4));
}

TEST(VehicleStateStream, TheGlideCarriesACopyNoFurtherThanAJump) {
  VehicleStreamState r = Sample(4);
  r.position = {0, 0, 0};
  // A second at this speed would put the target kStreamMaxSpeed - 1 metres ahead, so the expected
  // stop near kGlideJumpDistance can only come from a limit on the carry.
  r.velocity = {kStreamMaxSpeed - 1, 0, 0};
  VehiclePose pose{{0, 0, 0}, {}};
  // The age is held at one second, so the target stands still, and 200 steps are plenty for the
  // remaining gap to shrink to almost nothing.
  for (int i = 0; i < 200; ++i) pose = GlideToward(pose, r, 1.0, 0.02f);
  EXPECT_LE(pose.position.x, kGlideJumpDistance + 1e-3f);
  // The lower bound shows that the copy really travels out to the limit and does not just stay
  // near the start.
  EXPECT_GT(pose.position.x, kGlideJumpDistance - 0.5f);
}

}  // namespace
