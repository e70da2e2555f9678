/*
 * Drives the confirm popup and its one-button variant in a started game, from creation by the UI
 * manager to the press that closes them. Each test has Fill write the caller's texts and accept
 * action into a new popup, then runs frames or presses a button by name, and reads the accept
 * counter and the popup still open. A frame has to run between filling a popup and checking its
 * own labels or its start event.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UISetttings.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using menu_start::Popup;
using menu_start::PressIn;
using menu_start::Shows;

struct ConfirmPopupTest : ::testing::Test {
  testing_support::GameFixture game;
  int accepted = 0;

  // A fatal failure here makes GoogleTest skip the test body, so the tests can use the manager
  // singletons without checking them.
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Fills a popup the way its callers do, in the frame the factory returns it.
  UIPopupConfirm* Fill(engine::GameObject* popupObject, bool closeOnAccept) {
    // A null popup is passed on, so the test's own ASSERT_NE reports it instead of a crash here.
    if (!popupObject) return nullptr;
    auto* popup = popupObject->GetComponent<UIPopupConfirm>();
    const LanguageManager& texts = *LanguageManager::Instance;
    popup->HeaderText->text = texts.HeaderCarBuyText;
    popup->DescriptionText->text = texts.DescriptionCarBuyText;
    popup->AcceptButton->onClick.AddListener([this, popup, closeOnAccept] {
      ++accepted;
      if (closeOnAccept) popup->CloseButton();
    });
    return popup;
  }
};

TEST_F(ConfirmPopupTest, TheCallersTextsAndOwnLabelsShowAcceptRunsTheActionAndCloses) {
  UIPopupConfirm* popup = Fill(UIManager::Instance->PopupConfirmCreate(), true);
  ASSERT_NE(popup, nullptr);
  game.RunFrame();  // the popup starts and fills its labels
  const LanguageManager& texts = *LanguageManager::Instance;
  for (const std::string* text :
       {&texts.HeaderCarBuyText, &texts.DescriptionCarBuyText, &texts.AcceptText, &texts.DeclineText}) {
    EXPECT_TRUE(Shows(Popup(), *text)) << *text;
  }
  EXPECT_TRUE(game.Sent("Counter_UI_Start:PopupConfirm"));

  ASSERT_TRUE(PressIn(Popup(), "AcceptButton"));
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ConfirmPopupTest, DeclineClosesWithoutTheAcceptAction) {
  ASSERT_NE(Fill(UIManager::Instance->PopupConfirmCreate(), true), nullptr);
  game.RunFrame();
  ASSERT_TRUE(PressIn(Popup(), "DeclineButton"));
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ConfirmPopupTest, AnAcceptActionThatDoesNotCloseLeavesThePopupOpen) {
  ASSERT_NE(Fill(UIManager::Instance->PopupConfirmCreate(), false), nullptr);
  game.RunFrame();
  ASSERT_TRUE(PressIn(Popup(), "AcceptButton"));
  EXPECT_EQ(accepted, 1);
  // Nothing called CloseButton this time, so the open popup shows that pressing accept does not
  // close it by itself.
  EXPECT_NE(Popup(), nullptr);
}

TEST_F(ConfirmPopupTest, TheOneButtonPopupFillsOnlyItsAcceptLabel) {
  UIPopupConfirm* popup = Fill(UIManager::Instance->PopupOneAcceptCreate(), true);
  ASSERT_NE(popup, nullptr);
  game.RunFrame();
  EXPECT_FALSE(popup->DeclineText);
  EXPECT_FALSE(popup->DeclineButton);
  EXPECT_EQ(popup->AcceptText->text, LanguageManager::Instance->AcceptText);
  EXPECT_FALSE(Shows(Popup(), LanguageManager::Instance->DeclineText));
  EXPECT_TRUE(game.Sent("Counter_UI_Start:UIPopupOneAccept"));
  ASSERT_TRUE(PressIn(Popup(), "AcceptButton"));
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ConfirmPopupTest, OpeningOverTheSettingsRemovesThemAtOnce) {
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  game.RunFor(0.5);
  ASSERT_NE(Popup()->GetComponent<UISetttings>(), nullptr);
  ASSERT_NE(Fill(UIManager::Instance->PopupConfirmCreate(), true), nullptr);
  // No frame runs between creating the popup and this count, so the settings must have left the
  // layer within the create call itself.
  ASSERT_EQ(UIManager::Instance->UIPopupPrefabCreateTransform->transform().childCount(), 1);
  EXPECT_NE(Popup()->GetComponent<UIPopupConfirm>(), nullptr);
}

}  // namespace
