/*
 * Plays the avatar chooser from the main menu: opens it, presses entries and checks the mark, the
 * stored player data, the uploads and the reported events. The avatar index is a string holding
 * the position of an entry, and the same order is shared by the name list and the children of
 * AvatarContent. A choice therefore passes from the pressed button into the player record, on to
 * the store as JSON and from there to the backend. The helpers read each of these places
 * separately, so a step left out shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/UIManager.h"
#include "frame/UIPlayerProfileAvatar.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/PlayfabManager.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"
#include "tests/support/BackendLogin.h"

namespace {

using menu_start::CountSent;
using menu_start::Screen;
using menu_start::Shows;

struct AvatarChooserTest : ::testing::Test {
  testing_support::GameFixture game;

  // ASSERT_TRUE stops a test whose start was not accepted, because the screens used below would
  // not be there.
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Sets the index in the live record and saves it, so memory and store agree before the chooser
  // opens.
  void StoreAvatarIndex(const std::string& index) {
    AppValuePlayerRecord& values = *AppValuePlayerRecord::Held();
    values.playerData.AvatarIndex = index;
    values.PlayerDataSave(false);
  }
  // Leaves a second for the screen to be built. The result is null when no screen is open or the
  // open one is not the chooser, so callers check it first.
  UIPlayerProfileAvatar* Open() {
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPlayerProfileAvatar);
    game.RunFor(1);
    return Screen() ? Screen()->GetComponent<UIPlayerProfileAvatar>() : nullptr;
  }
  // Keeps the order of the children, which makes a place in this list equal to the avatar index.
  static std::vector<engine::GameObject*> Entries(const UIPlayerProfileAvatar& chooser) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : chooser.AvatarContent->transform().Children()) out.push_back(&child->gameObject());
    return out;
  }
  // The positions of the entries whose mark shows.
  static std::vector<int> Marked(const UIPlayerProfileAvatar& chooser) {
    std::vector<int> out;
    const auto entries = Entries(chooser);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      // Child 0 of an entry is its mark and child 1 its picture.
      if (entries[i]->transform().GetChild(0)->gameObject().activeSelf()) out.push_back(i);
    }
    // A list and not a single number, so that no mark at all or two marks at once fail the
    // comparison.
    return out;
  }
  static std::string StoredAvatarIndex(testing_support::GameFixture& game) {
    // Reads the saved text and not the live record, which proves that a choice was really written.
    // The text returned for unreadable data can't equal an index.
    AppValuePlayerRecord::PlayerData stored;
    if (!json::Read(game.store().GetString("PlayerData"), stored)) return "<unreadable>";
    return stored.AvatarIndex;
  }
  static int PlayerDataUploads() {
    int n = 0;
    // Adds 1 for each upload under the PlayerData key and 0 for the others.
    for (const auto& upload : PlayfabManager::Instance->sentUserData) n += upload.keyID == "PlayerData";
    return n;
  }
  void Choose(const UIPlayerProfileAvatar& chooser, int position) {
    // The entries are fetched anew for each press, so no pointer is kept from before the chooser
    // refreshed its list. The position is not checked against the size and must exist.
    Entries(chooser)[static_cast<size_t>(position)]->GetComponent<ui::Button>()->Press();
    game.RunFrame();
  }
};

TEST_F(AvatarChooserTest, ListsEveryAvatarWithItsPictureAndMarksTheStoredOne) {
  StoreAvatarIndex("3");
  UIPlayerProfileAvatar* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(Shows(Screen(), LanguageManager::Instance->ChooseYourAvatarText));
  const std::vector<std::string>& names = AppValueNames::Held()->ProfileAvatarsNameList;
  const auto entries = Entries(*chooser);
  ASSERT_EQ(entries.size(), names.size());
  // The mark is expected at position 3, so at least four entries are needed.
  ASSERT_GE(entries.size(), 4u);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Every named picture exists in the avatar folder.
    EXPECT_EQ(entries[i]->transform().GetChild(1)->gameObject().GetComponent<ui::Image>()->SpriteName(), names[i]);
  }
  EXPECT_EQ(Marked(*chooser), (std::vector<int>{3}));
  EXPECT_EQ(chooser->GetAvatarIndex, "3");
}

TEST_F(AvatarChooserTest, ChoosingStoresUploadsReportsAndMovesTheMark) {
  StoreAvatarIndex("3");
  testing_support::LoggedInWithEmptyDownload(*PlayfabManager::Instance, "backend-player");
  UIPlayerProfileAvatar* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  // Uploads made up to this point are left out by comparing with this count.
  const int uploadsBefore = PlayerDataUploads();

  Choose(*chooser, 0);
  EXPECT_EQ(StoredAvatarIndex(game), "0");
  EXPECT_EQ(AppValuePlayerRecord::Held()->playerData.AvatarIndex, "0");
  EXPECT_EQ(Marked(*chooser), (std::vector<int>{0}));
  EXPECT_EQ(CountSent(game, "Counter_ProfileAvatar:0"), 1);
  // The upload is looked for after two more frames, while the store, the mark and the event are
  // already right after the one frame in Choose.
  game.RunFrames(2);
  EXPECT_EQ(PlayerDataUploads(), uploadsBefore + 1);
  const auto& last = PlayfabManager::Instance->sentUserData.back();
  EXPECT_EQ(last.keyID, "PlayerData");
  // The upload must carry exactly the text in the store, not a separately built version of it.
  EXPECT_EQ(last.data, game.store().GetString("PlayerData"));

  // The same choice again is stored, uploaded and reported again.
  Choose(*chooser, 0);
  game.RunFrames(2);
  EXPECT_EQ(StoredAvatarIndex(game), "0");
  EXPECT_EQ(PlayerDataUploads(), uploadsBefore + 2);
  EXPECT_EQ(CountSent(game, "Counter_ProfileAvatar:0"), 2);
  EXPECT_EQ(Marked(*chooser), (std::vector<int>{0}));
  // Moving the mark must not add the entries a second time.
  EXPECT_EQ(Entries(*chooser).size(), AppValueNames::Held()->ProfileAvatarsNameList.size());

  // An index of two digits: it must be stored as "11" and clear the mark at 0.
  Choose(*chooser, 11);
  EXPECT_EQ(StoredAvatarIndex(game), "11");
  EXPECT_EQ(CountSent(game, "Counter_ProfileAvatar:11"), 1);
  EXPECT_EQ(Marked(*chooser), (std::vector<int>{11}));
}

TEST_F(AvatarChooserTest, TheBackButtonAsksForTheMainMenu) {
  ASSERT_NE(Open(), nullptr);
  // Reaching the menu may already have sent this event, so only the increase counts.
  const int before = CountSent(game, "Counter_UI_Start:MainMenu");
  ASSERT_TRUE(menu_start::PressIn(Screen(), "BackButton"));
  game.RunFor(1);
  EXPECT_EQ(CountSent(game, "Counter_UI_Start:MainMenu"), before + 1);
}

}  // namespace
