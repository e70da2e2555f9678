/*
 * Checks that player records from other clients are refused or corrected member by member, and
 * that the table of records follows who is in the room. The first part edits the JSON of one valid
 * record and passes it to ReadPlayerData with limits from the built-in vehicle catalogue. The
 * second part runs a game with one peer in a room: the peer publishes its record as text under
 * "pd", and the test waits for the synchronization object to take it in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/VehicleCatalogue.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonPlayerDataSynchronization.h"
#include "multiplayer/PlayerData.h"
#include "platform/json/Json.h"
#include "tests/support/MatchFixture.h"

namespace {

// Must return a reference: Limits() stores the addresses of two of its members, which would dangle
// with a copy.
const content::VehicleCatalogue& Catalogue() { return content::BuiltInVehicleCatalogue(); }

PlayerDataLimits Limits() {
  PlayerDataLimits l;
  l.catalogue = &Catalogue().saveVehicleDataset;
  l.parts = &Catalogue().defaultModifications;
  return l;
}

// Copies the car at index 1 of the catalogue, so its values are the factory values the tests
// compare with.
PlayerData SampleRecord() {
  PlayerData d;
  d.PlayerName = "Ayla";
  d.myVehicleData = Catalogue().saveVehicleDataset.VehicleData.at(1);
  return d;
}

// A sample record's JSON with one member of the car's customization replaced.
std::string WithModification(const std::string& key, const json::Value& value) {
  auto v = *json::Parse(json::Write(SampleRecord()));
  v["myVehicleData"]["modification"][key] = value;
  return json::Dump(v);
}

TEST(PlayerDataRead, HostileRecordsAreRefusedOrMadeSafe) {
  const PlayerData sample = SampleRecord();
  const auto& factory = sample.myVehicleData;
  struct Case {
    const char* what;
    std::string text;
    bool read;
  };
  auto withCar = [](const std::string& key, const json::Value& value) {
    auto v = *json::Parse(json::Write(SampleRecord()));
    v["myVehicleData"][key] = value;
    return json::Dump(v);
  };
  // JSON has no infinity, so the camber is written as 12345.5 and those seven characters are then
  // replaced by 1e999, which is beyond double. 1e300 fits a double but not a float, whose largest
  // value is about 3.4e38. A record with absent members is still read.
  const std::vector<Case> refused = {
      {"empty", "", false},
      {"not JSON", "{\"PlayerName\":", false},
      {"an array", "[1,2]", false},
      {"a wrong type", withCar("isBuy", "yes"), false},
      {"an unknown car", withCar("vehicleID", 9999), false},
      {"infinite camber", WithModification("CamberFrontValue", 12345.5).replace(WithModification("CamberFrontValue", 12345.5).find("12345.5"), 7, "1e999"), false},
      {"a camber beyond float", WithModification("CamberFrontValue", 1e300), false},
      {"too long", "{\"PlayerName\":\"" + std::string(40000, 'x') + "\"}", false},
      {"the sample", json::Write(sample), true},
      {"missing members", "{\"PlayerName\":\"Q\"}", true},
  };
  for (const Case& c : refused) {
    std::string why;
    EXPECT_EQ(ReadPlayerData(c.text, Limits(), &why).has_value(), c.read) << c.what << ": " << why;
  }

  // Dereferences the result unchecked, so it is only for texts the reader accepts.
  auto read = [](const std::string& text) { return ReadPlayerData(text, Limits())->myVehicleData; };
  // Camber and height are clamped to the nearest limit: 45 gives 10, -45 gives -10, -3 gives 0 and
  // 9 gives 0.3.
  EXPECT_FLOAT_EQ(read(WithModification("CamberFrontValue", 45)).modification.CamberFrontValue, 10);
  EXPECT_FLOAT_EQ(read(WithModification("CamberRearValue", -45)).modification.CamberRearValue, -10);
  EXPECT_FLOAT_EQ(read(WithModification("FrontHeightValue", -3)).modification.FrontHeightValue, 0);
  EXPECT_FLOAT_EQ(read(WithModification("RearHeightValue", 9)).modification.RearHeightValue, 0.3f);
  // A scale out of range is not cut to a limit like the values above; the car's factory scale
  // comes back instead.
  EXPECT_FLOAT_EQ(read(WithModification("StaticWheelScale", 40)).modification.StaticWheelScale,
                  factory.modification.StaticWheelScale);
  EXPECT_EQ(read(WithModification("wheelColorMaterialIndex", 999)).modification.wheelColorMaterialIndex, 0);
  EXPECT_EQ(read(WithModification("CurrentSpoilerMatIndex", 77)).modification.CurrentSpoilerMatIndex, 0);
  // Searches the whole written car, so the check holds whether a bad name is emptied or replaced.
  for (const char* key : {"CurrentSpoilerName", "CurrentRoofName", "CurrentWheelName", "CurrentNeonName",
                          "CurrentColorName", "OldSkinName"}) {
    EXPECT_EQ(json::Write(read(WithModification(key, "../../Decal_x"))).find("../"), std::string::npos) << key;
  }
  EXPECT_EQ(read(WithModification("BuyedSpoilerList", json::Value::array({"Spoiler_2", "../x", "Spoiler_3"})))
                .modification.BuyedSpoilerList,
            (std::vector<std::string>{"Spoiler_2", "Spoiler_3"}));
  EXPECT_TRUE(read(WithModification("ColorDecalTextureBytes", json::Value::array({1, 2, 3})))
                  .modification.ColorDecalTextureBytes.empty());
  EXPECT_EQ(read(withCar("VehiclePhotonResourcesName", "../../Secret")).VehiclePhotonResourcesName,
            factory.VehiclePhotonResourcesName);
  auto bytes = *json::Parse(json::Write(sample));
  bytes["TextureByte"] = json::Value::array({9, 9});
  EXPECT_TRUE(ReadPlayerData(json::Dump(bytes), Limits())->TextureByte.empty());
}

class PlayerDataSyncTest : public ::testing::Test {
 protected:
  PlayerDataSyncTest() {
    m.game.LoadMenu();
    m.For(0.5);
    m.ConnectGame("Deniz");
  }
  PhotonPlayerDataSynchronization& sync() { return *PhotonPlayerDataSynchronization::Instance; }
  int me() { return m.client().LocalActor(); }

  testing_support::MatchFixture m;
};

TEST_F(PlayerDataSyncTest, OwnRecordRoundTripsAndEntriesFollowThePlayers) {
  ASSERT_TRUE(PhotonPlayerDataSynchronization::Instance);
  // Unset outside a room; the end of the test expects that again after leaving.
  EXPECT_FALSE(sync().playersDataDictionary);
  const std::string room = m.GameCreatesRoom();
  ASSERT_TRUE(m.Until([&] { return sync().GetPlayersData(me()) != nullptr; }, 1.0));
  VehicleDatasetManager& cars = *VehicleDatasetManager::Instance;
  const VehicleData& selected = cars.currentVehicleDataset.VehicleData.at(static_cast<size_t>(cars.GetSelectedVehicleIndex()));
  // Comparing the JSON covers every member that gets written, without needing an equality
  // operator.
  EXPECT_EQ(json::Write(sync().GetPlayersData(me())->myVehicleData), json::Write(selected));
  EXPECT_EQ(sync().GetPlayersData(me())->PlayerName, "Deniz");

  auto& peer = m.AddPeer("Ayla");
  m.For(0.2);
  peer.Join(room);
  ASSERT_TRUE(m.Until([&] { return sync().playersDataDictionary->count(peer.actor()) == 1; }, 1.0));
  EXPECT_EQ(sync().GetPlayersData(peer.actor()), nullptr);  // in, record not yet come

  peer.Publish({{"pd", json::Write(SampleRecord())}});
  ASSERT_TRUE(m.Until([&] { return sync().GetPlayersData(peer.actor()) != nullptr; }, 1.0));
  EXPECT_EQ(sync().GetPlayersData(peer.actor())->PlayerName, "Ayla");

  // A broken record later keeps the entry as it was.
  peer.Publish({{"pd", std::string("{broken")}});
  // No change is expected, so there is no condition to wait for, only a fixed time for the text to
  // arrive.
  m.For(0.2);
  ASSERT_NE(sync().GetPlayersData(peer.actor()), nullptr);
  EXPECT_EQ(sync().GetPlayersData(peer.actor())->PlayerName, "Ayla");
  // A number where text is expected must not clear the entry either.
  peer.Publish({{"pd", std::int32_t{5}}});
  m.For(0.2);
  ASSERT_NE(sync().GetPlayersData(peer.actor()), nullptr);

  // Kept from before the leave, so the lookup does not depend on what actor() gives afterwards.
  const int peerActor = peer.actor();
  peer.client().LeaveRoom();
  m.For(0.3);
  EXPECT_EQ(sync().playersDataDictionary->count(peerActor), 0u);
  m.client().LeaveRoom();
  m.For(0.3);
  EXPECT_FALSE(sync().playersDataDictionary);
}

}  // namespace
