/*
 * Checks the text app::CarList gives for the cars of a running race: the empty list, then one car
 * of the game and one of a scripted peer, then the same list once a decal has arrived. The peer
 * runs no game of its own, so the test sends by hand each property, call and object that the race
 * waits for. The steps build on one another: room, player record, scene, race start, car, decal.
 * State is reached by advancing the fixture's time, so a check made before its For or Until would
 * read the list too early.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/CarList.h"
#include "content/MultiplayerContent.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "platform/engine/EnumName.h"
#include "platform/files/Jpeg.h"
#include "platform/json/Json.h"
#include "platform/rooms/NetworkObjects.h"
#include "tests/support/MatchFixture.h"

namespace {

using testing_rooms::ScriptedRoomPeer;

// The game and Ann in a started race.
TEST(CarListTest, ListsEachCarWithItsOwnerAndLook) {
  testing_support::MatchFixture m;
  m.game.LoadMenu();
  m.For(1.0);
  m.ConnectGame("Deniz");
  EXPECT_EQ(app::CarList(), "(no cars)");
  const std::string room = m.GameCreatesRoom(4, {{"rm", std::string("R")}, {"map", 2}, {"gm", std::string("RACE")}});
  ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.Join(room);
  m.For(0.3);
  // The vehicle in this record is the one whose name is looked for in Ann's line further down, so
  // the record and that check must use the same entry.
  PlayerData record;
  record.PlayerName = "Ann";
  record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
  ann.Publish({{"pd", json::Write(record)}});
  m.For(0.2);
  m.client().SetRoomOption(rooms::RoomOption::Open, 0);
  m.client().LoadLevelForAll(2);
  m.game.world().scenes().LoadScene(2);
  ASSERT_TRUE(m.Until([&] { return m.game.world().scenes().activeSceneBuildIndex() == 2; }, 3.0));
  // The race start below is waited for after these three messages; PhotonOnJoined then gets up to
  // 12 seconds to set GameStartActive.
  ann.Publish({{"pNr", 1}});
  ann.Publish({{"PlayerLoadedLevel", true}});
  ann.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive; }, 12.0));
  // Spawn point 1 goes with the pNr of 1 published above. Its StartPosition is used twice: to
  // place the car and to build the expected "at (...)" line.
  const auto& p = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints.at(1);
  ann.Instantiate("VehiclesPhoton/" + PhotonOnJoined::Instance->currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                  {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, 0.f, 0.f, 0.f, 1.f});
  ASSERT_TRUE(m.Until([&] { return app::CarList().find("not mine") != std::string::npos; }, 2.0)) << app::CarList();
  m.For(0.5);

  const std::string list = app::CarList();
  std::string mine = "ActorNumber ";
  mine.append(std::to_string(m.client().LocalActor())).append(" | owner \"Deniz\" | mine");
  EXPECT_NE(list.find(mine), std::string::npos) << list;
  std::string hers = "ActorNumber ";
  hers.append(std::to_string(ann.actor())).append(" | owner \"Ann\" | not mine");
  EXPECT_NE(list.find(hers), std::string::npos) << list;
  // The closing bar makes the whole vehicle name match, not just its beginning: the line must run
  // on as owner "Ann" | not mine | name | .
  std::string car = " | ";
  car.append(engine::EnumName(record.myVehicleData.vehicleID)).append(" | ");
  EXPECT_NE(list.find(hers + car), std::string::npos) << list;
  EXPECT_NE(list.find("no received decal"), std::string::npos) << list;
  // Under each car, where it stands on this game: Ann's at her start, standing.
  char place[96];
  std::snprintf(place, sizeof place, "\n  at (%.1f, %.1f, %.1f), 0 km/h", static_cast<double>(p.StartPosition.x),
                static_cast<double>(p.StartPosition.y), static_cast<double>(p.StartPosition.z));
  const std::size_t herLine = list.find(hers);
  ASSERT_NE(herLine, std::string::npos);
  // The expected text begins with a line break, so finding it exactly at the first break after
  // Ann's entry proves that the position stands directly under her car and not under another one.
  EXPECT_EQ(list.find(place, herLine), list.find('\n', herLine)) << list;

  // Ann's decal arrives and is put on her car.
  files::RgbImage image;
  image.width = 64;
  image.height = 64;
  image.pixels.assign(64 * 64 * 3, 200);
  const std::string jpeg = *files::EncodeJpeg(image);
  // The call goes to the view of the object Ann made last, which is her car; instantiating
  // anything else before it would send the decal elsewhere.
  ann.Call(ann.LastObjectView(), "RPC_GetDecalTexture", rooms::CallTarget::AllBuffered,
           {rooms::Bytes(jpeg.begin(), jpeg.end())});
  m.For(0.3);
  const std::string withDecal = app::CarList();
  // The size shown is that of the encoded JPEG as sent, not the 64 * 64 * 3 = 12288 bytes of its
  // pixels.
  std::string on = " | received decal on, ";
  on.append(std::to_string(jpeg.size())).append(" bytes");
  EXPECT_NE(withDecal.find(on), std::string::npos) << withDecal;
}

}  // namespace
