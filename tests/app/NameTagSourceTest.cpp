// The name tags the window draws come from the cars' own tags: another player's name, with the
// game-master badge when the server marks that player as one.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneDescription.h"
#include "app/SceneSource.h"
#include "content/MultiplayerContent.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PlayerData.h"
#include "platform/json/Json.h"
#include "tests/support/MatchFixture.h"

namespace {

using testing_rooms::ScriptedRoomPeer;

TEST(NameTagSourceTest, AGameMastersTagSaysSoAndAPlayersDoesNot) {
  testing_support::MatchFixture m;
  m.game.LoadMenu();
  m.For(1.0);
  m.ConnectGame("Deniz");
  // The server is given the key that Ann's peer is created with below; Ben's peer gets none, which
  // is the only difference the badge can rest on.
  m.server().SetGameMasterKeys({"gm-key"});
  const std::string room = m.GameCreatesRoom(4, {{"rm", std::string("R")}, {"map", 2}, {"gm", std::string("RACE")}});
  ScriptedRoomPeer& ann = m.AddPeer("Ann", "gm-key");
  ScriptedRoomPeer& ben = m.AddPeer("Ben");
  m.For(0.2);
  // Each peer joins and then publishes its player record. The name in that record is the text the
  // tags are searched for at the end.
  for (ScriptedRoomPeer* peer : {&ann, &ben}) {
    peer->Join(room);
    m.For(0.3);
    PlayerData record;
    record.PlayerName = peer == &ann ? "Ann" : "Ben";
    record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
    peer->Publish({{"pd", json::Write(record)}});
  }
  m.For(0.2);
  m.client().SetRoomOption(rooms::RoomOption::Open, 0);
  m.client().LoadLevelForAll(2);
  // The player's own world is moved to scene 2 as well, and the wait makes sure it is active
  // before the peers report the level as loaded.
  m.game.world().scenes().LoadScene(2);
  ASSERT_TRUE(m.Until([&] { return m.game.world().scenes().activeSceneBuildIndex() == 2; }, 3.0));
  // Ann gets number 1 and Ben 2, in the order of the list.
  int number = 1;
  for (ScriptedRoomPeer* peer : {&ann, &ben}) {
    peer->Publish({{"pNr", number++}});
    peer->Publish({{"PlayerLoadedLevel", true}});
    peer->Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  }
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive; }, 12.0));
  const auto& points = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints;
  // Counting starts again at 1 so each peer's car stands at the spawn point of its own number: Ann
  // at index 1, Ben at index 2. at() throws if the map has fewer points.
  number = 1;
  for (ScriptedRoomPeer* peer : {&ann, &ben}) {
    const auto& p = points.at(static_cast<std::size_t>(number++));
    peer->Instantiate("VehiclesPhoton/" + PhotonOnJoined::Instance->currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                      {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, 0.f, 0.f, 0.f, 1.f});
  }
  app::SceneDescription scene;
  // The pointer leads into scene.nameTags, so it holds only until the scene is next cleared or
  // filled; null means no tag has that name.
  const auto tagOf = [&](const std::string& name) -> const app::NameTag* {
    for (const app::NameTag& tag : scene.nameTags) {
      if (tag.text == name) return &tag;
    }
    return nullptr;
  };
  // Each try refills the scene from empty, so tags of an earlier try cannot satisfy the check. The
  // last successful fill is what the expectations below read, and both pointers are then known to
  // be non-null.
  ASSERT_TRUE(m.Until([&] {
    scene.Clear();
    app::SceneSource(m.game.world()).Fill(scene);
    return tagOf("Ann") && tagOf("Ben");
  }, 3.0));
  EXPECT_TRUE(tagOf("Ann")->gameMaster);
  EXPECT_FALSE(tagOf("Ben")->gameMaster);
  EXPECT_EQ(scene.nameTags.size(), 2u);  // none on the player's own car
}

}  // namespace
