// The game and a bare peer meet as players do: from the main menu through the browser's create,
// the lobby, ready and start, to both cars in the match, a chat line each way and the leave from
// the pause screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "multiplayer/PlayerData.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/MatchFixture.h"
#include "texts/LanguageManager.h"

namespace {

using testing_rooms::ScriptedRoomPeer;

class MatchFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
    m.game.LoadMenu();
    m.Frame();
    // Every car gets a model in the showroom.
    for (const auto& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      const std::string path = "Vehicles/" + record.VehicleResourcesName;
      if (!m.game.world().resources().Exists(path)) m.game.world().resources().RegisterTemplate(path, [](engine::GameObject&) {});
    }
    ASSERT_TRUE(m.Until([this] { return On<UIPhotonMainMenu>(); }, 60)) << "the main menu never showed";
    // As the sign-in does once it has the player and its room ticket.
    m.GiveTicket("player-1", "Deniz");
    PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
    ASSERT_TRUE(m.Until([this] { return PhotonMultiplayerManager::Instance->PhotonNetworkActive && m.client().InLobby(); }, 10));
  }

  static std::vector<engine::GameObject*> Layers() {
    std::vector<engine::GameObject*> roots;
    UIManager* ui = UIManager::Instance.get();
    for (auto layer : {&UIManager::UIPrefabCreateTransform, &UIManager::UIPopupPrefabCreateTransform}) {
      engine::GameObject* parent = ui ? (ui->*layer).get() : nullptr;
      if (!parent) continue;
      for (engine::Transform* child : parent->transform().Children()) {
        if (child->gameObject().activeInHierarchy() && !child->gameObject().IsPendingDestroy()) roots.push_back(&child->gameObject());
      }
    }
    return roots;
  }
  // The screen of that kind is up on the screen layer.
  template <class Screen>
  static bool On() {
    for (engine::GameObject* root : Layers()) {
      if (auto* s = root->GetComponent<Screen>(); s && s->isActiveAndEnabled()) return true;
    }
    return false;
  }
  // A press on the shown screens and popups, as a player's finger would do it.
  bool Press(std::string_view name) {
    const bool done = ui::PressButton(Layers(), name) == ui::ActionResult::Done;
    m.Frame();
    return done;
  }
  // A shown text is or holds that line (the chat log is one text of many lines).
  static bool Shows(const std::string& line) {
    for (const std::string& shown : ui::VisibleTexts(Layers())) {
      const std::string text = ui::StripRichText(shown);
      if (text == line || text.find(line + "\n") != std::string::npos || text.ends_with("\n" + line)) return true;
    }
    return false;
  }
  int Scene() { return m.game.world().scenes().activeSceneBuildIndex(); }
  static engine::GameObject* OwnCar() { return PhotonOnJoined::Instance->currentVehicleData.VehiclePrefab.get(); }
  static PhotonVehicleManager* CarOf(int view) {
    engine::GameObject* car = rooms::NetworkObjects::Instance ? rooms::NetworkObjects::Instance->ObjectOf(view) : nullptr;
    return car ? car->GetComponent<PhotonVehicleManager>() : nullptr;
  }
  static void Chat(ScriptedRoomPeer& peer, const std::string& line) {
    peer.Call(PhotonChatManager::kViewID, PhotonChatManager::kChatCall, rooms::CallTarget::All, {peer.actor(), line, std::string("0")});
  }

  testing_support::MatchFixture m;
};

TEST_F(MatchFlowTest, CreateLobbyReadyStartSpawnChatAndLeave) {
  const LanguageManager& texts = *LanguageManager::Instance;
  ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.client().JoinLobby();

  // Menu → browser → create: the game's own room, and its lobby.
  ASSERT_TRUE(Press("MultiplayerButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonShowRoom>(); }, 5));
  ASSERT_TRUE(Press("CreateButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonInRoom>(); }, 5));
  ASSERT_TRUE(m.client().InRoom());
  const std::string room = m.client().Room().name;
  ASSERT_TRUE(m.Until([&] {
    const auto& list = ann.events().lastList;
    return std::any_of(list.begin(), list.end(), [&](const rooms::RoomInfo& r) {
      const std::string* name = rooms::Find<std::string>(r.properties, "rm");
      return r.name == room && name && *name == "Deniz Room";
    });
  }, 5)) << "the peer's lobby never listed the room";

  // Ann joins with her record; the lobby lists both and shows her line.
  ann.Join(room);
  ASSERT_TRUE(m.Until([&] { return ann.client().InRoom(); }, 2));
  PlayerData record;
  record.PlayerName = "Ann";
  record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
  ann.Publish({{"pd", json::Write(record)}});
  ASSERT_TRUE(m.Until([] { return Shows("Deniz") && Shows("Ann"); }, 5));
  Chat(ann, "hi from Ann");
  ASSERT_TRUE(m.Until([] { return Shows("Ann: hi from Ann"); }, 5));

  // Not ready: the start is refused and the room stays open; ready: it starts on the saved map.
  ASSERT_TRUE(Press("StartGameButton"));
  const auto all = m.game.harness().VisibleTexts();
  EXPECT_NE(std::ranges::find(all, texts.ToastNotReadyPlayers), all.end());
  EXPECT_TRUE(m.client().Room().open);
  ann.Publish({{"IsPlayerReady", true}});
  m.For(0.3);
  ASSERT_TRUE(Press("StartGameButton"));
  const int map = *rooms::Find<std::int32_t>(m.client().Room().properties, "map");
  ASSERT_TRUE(m.Until([&] { return ann.events().Has("load " + std::to_string(map)); }, 2));
  EXPECT_FALSE(m.client().Room().open);
  ASSERT_TRUE(m.Until([&] { return Scene() == map; }, 10));

  // Ann reports the map loaded as a game does; after the countdown each side has both cars.
  ann.Publish({{"pNr", 1}});
  ann.Publish({{"PlayerLoadedLevel", true}});
  ann.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  ASSERT_TRUE(m.Until([] { return PhotonOnJoined::Instance->GameStartActive && OwnCar(); }, 15));
  const int me = m.client().LocalActor();
  const int myView = OwnCar()->GetComponent<rooms::NetworkView>()->viewID();
  ASSERT_TRUE(m.Until([&] { return ann.events().Has("object " + std::to_string(myView) + " VehiclesPhoton/" +
                                                    PhotonOnJoined::Instance->currentVehicleData.vehicleData.VehiclePhotonResourcesName +
                                                    " of " + std::to_string(me)); }, 2));
  ann.Instantiate("VehiclesPhoton/" + record.myVehicleData.VehiclePhotonResourcesName, {0.f, 0.3f, 5.f, 0.f, 0.f, 0.f, 1.f});
  ASSERT_TRUE(m.Until([&] { return ann.LastObjectView() && CarOf(ann.LastObjectView()); }, 2));
  PhotonVehicleManager* annCar = CarOf(ann.LastObjectView());
  EXPECT_FALSE(annCar->IsMine());
  EXPECT_EQ(annCar->OwnerActor(), ann.actor());
  ASSERT_TRUE(m.Until([&] { return annCar->ModificationLoadingCompleted; }, 2)) << "Ann's car was never dressed from her record";

  // The match's driving screen: a line each way through its chat panel.
  ASSERT_TRUE(m.Until([] { return On<UIPhotonGamePlay>(); }, 5));
  ASSERT_TRUE(Press("ChatButton"));
  ASSERT_EQ(ui::TypeInto(Layers(), "ChatInputField", "hi from Deniz"), ui::ActionResult::Done);
  ASSERT_TRUE(Press("SendButton"));
  Chat(ann, "see you");
  ASSERT_TRUE(m.Until([&] { return ann.events().Has("call 998 SendChat from " + std::to_string(me)); }, 2));
  ASSERT_TRUE(m.Until([] { return Shows("Deniz: hi from Deniz") && Shows("Ann: see you"); }, 2));

  // The leave from the pause screen: the own car goes everywhere, then the room, then the menu.
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonGamePause>(); }, 3));
  ASSERT_TRUE(Press("LeaveButton"));
  ASSERT_TRUE(m.Until([&] { return ann.events().Has("destroyed " + std::to_string(myView)); }, 3));
  ASSERT_TRUE(m.Until([&] { return Scene() == 0 && !m.client().InRoom(); }, 15));
  EXPECT_TRUE(ann.events().Has("player left " + std::to_string(me)));
  EXPECT_TRUE(ann.client().IsMaster());
  EXPECT_EQ(OwnCar(), nullptr);
  EXPECT_TRUE(PhotonChatManager::Instance->chatMessages.empty());
}

}  // namespace
