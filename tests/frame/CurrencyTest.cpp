/*
 * Checks what a change of the money or gold balance sets off: the held and stored value, the
 * upload, the analytics event, the badge check, the menu bars and the popup for a refused spend.
 * SetUp builds the managers in a headless world, SetBalance puts a known balance in place without
 * side effects, and Change runs the real economy call. Most of the tests loop over both
 * currencies, so they clear the records or the popup layer between rounds. Uploads need Login
 * first; before it, changes are held back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/UIManagerTemplate.h"
#include "frame/AppValueController.h"
#include "frame/BalanceRule.h"
#include "frame/UIManager.h"
#include "frame/UITemplateTopBottom.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/AchievementManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/PlayfabManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiHelpers.h"
#include "tests/support/BackendLogin.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::ChildNames;

enum class Kind { Money, Gold };

// The managers a balance change talks to, with a popup template for the insufficient balance.
struct CurrencyTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  AppValueController* values = nullptr;
  AchievementManager* badges = nullptr;
  PlayfabManager* backend = nullptr;
  UIManager* ui = nullptr;

  void SetUp() override {
    values = &h.world().CreateObject("AppValueController").AddComponent<AppValueController>();
    badges = &h.world().CreateObject("AchievementManager").AddComponent<AchievementManager>();
    h.world().CreateObject("GameAnalyticsManager").AddComponent<GameAnalyticsManager>();
    backend = &h.world().CreateObject("PlayfabManager").AddComponent<PlayfabManager>();
    ui = h.world().Instantiate(UIManagerTemplate())->GetComponent<UIManager>();
    testing_support::RegisterScreen(h.world(), "UI/UIPopupDirectStore", 0.2f);
    // The frame lets the new managers start, and what they recorded while starting is dropped so
    // that a test sees only its own events.
    h.RunFrame();
    recorder().Clear();
  }

  static analytics::RecordingAnalyticsClient& recorder() {
    // A cast to a reference throws std::bad_cast when another client is active, so a wrong setup
    // fails the test instead of reading an empty record.
    return dynamic_cast<analytics::RecordingAnalyticsClient&>(analytics::AnalyticsClient::Get());
  }
  void Login() {
    testing_support::LoggedInWithEmptyDownload(*backend, "player-1");
    h.RunFrames(2);
  }
  // Balance uploads in order, as "key=text".
  std::vector<std::string> BalanceUploads() const {
    std::vector<std::string> out;
    // Only the two balance keys are kept, so other user data sent around a login does not disturb
    // the comparisons.
    for (const auto& u : backend->sentUserData) {
      if (u.keyID == "PelkMoney" || u.keyID == "RozoZiru") out.push_back(u.keyID + "=" + u.data);
    }
    return out;
  }
  std::vector<std::string> Popups() const { return ChildNames(ui->UIPopupPrefabCreateTransform.get()); }

  // Writes the held field and the stored value together and goes around the economy methods, so no
  // event, upload or badge check follows. A test that needs the two to differ changes the field
  // afterwards.
  void SetBalance(Kind kind, int balance) {
    if (kind == Kind::Money) {
      values->MONEY = balance;
      PlayerPrefs::SetInt("MONEY", balance);
    } else {
      values->GOLD = balance;
      PlayerPrefs::SetInt("GOLD", balance);
    }
  }
  int Held(Kind kind) const { return kind == Kind::Money ? values->MONEY : values->GOLD; }
  // The fee is signed: a negative one spends, zero or a positive one earns.
  bool Change(Kind kind, int fee) { return kind == Kind::Money ? values->GameMoneyEconomy(fee) : values->GameGoldEconomy(fee); }
};

struct ChangeCase {
  int balance;
  int fee;
  bool accepted;
  int after;
};

TEST_F(CurrencyTest, AcceptedChangesStoreSendAndUploadTheBalanceForBothCurrencies) {
  // The last case would reach 990 above the top (kMostBalance - 10 + 1000); it is still accepted
  // and the balance stops at kMostBalance.
  const ChangeCase cases[] = {
      {100, -100, true, 0},      // a spend that leaves exactly nothing
      {100, 5000, true, 5100},   // a reward
      {100, 0, true, 100},       // nothing at all counts as earned
      {BalanceRule::kMostBalance - 10, 1000, true, BalanceRule::kMostBalance},  // the top holds
  };
  Login();
  for (const Kind kind : {Kind::Money, Kind::Gold}) {
    const std::string storeKey = kind == Kind::Money ? "MONEY" : "GOLD";
    const std::string backendKey = kind == Kind::Money ? "PelkMoney" : "RozoZiru";
    for (const ChangeCase& c : cases) {
      SCOPED_TRACE(storeKey + " " + std::to_string(c.balance) + " " + std::to_string(c.fee));
      SetBalance(kind, c.balance);
      // All three records are emptied for each case, because the checks below expect exactly one
      // upload, one event and one badge check.
      recorder().Clear();
      backend->sentUserData.clear();
      badges->checkedBalances.clear();

      EXPECT_TRUE(Change(kind, c.fee));
      h.RunFrames(2);

      EXPECT_EQ(Held(kind), c.after);
      EXPECT_EQ(PlayerPrefs::GetInt(storeKey), c.after);
      EXPECT_EQ(BalanceUploads(), std::vector<std::string>{backendKey + "=" + std::to_string(c.after)});
      const auto events = recorder().Of<analytics::ResourceEventCall>();
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].flow, c.fee >= 0 ? analytics::ResourceFlow::Source : analytics::ResourceFlow::Sink);
      EXPECT_EQ(events[0].currency, backendKey);
      // The amount is the fee without its sign, not the difference it made to the balance: the
      // capped case adds only 10 but reports 1000.
      EXPECT_FLOAT_EQ(events[0].amount, static_cast<float>(c.fee < 0 ? -c.fee : c.fee));
      EXPECT_EQ(events[0].itemType, "Default");
      EXPECT_EQ(events[0].itemId, "default");
      // The badges saw the balance from before the change.
      ASSERT_EQ(badges->checkedBalances.size(), 1u);
      EXPECT_EQ(kind == Kind::Money ? badges->checkedBalances[0].MONEY : badges->checkedBalances[0].GOLD, c.balance);
      EXPECT_TRUE(Popups().empty());
    }
  }
}

TEST_F(CurrencyTest, ASpendBeyondTheBalanceIsRefusedAndOpensTheInsufficientBalancePopup) {
  Login();
  for (const Kind kind : {Kind::Money, Kind::Gold}) {
    const std::string storeKey = kind == Kind::Money ? "MONEY" : "GOLD";
    SCOPED_TRACE(storeKey);
    SetBalance(kind, 100);
    recorder().Clear();
    backend->sentUserData.clear();
    badges->checkedBalances.clear();

    // One more than the 100 held. A spend of exactly 100 is accepted in the test above, so the
    // limit is checked on both sides.
    EXPECT_FALSE(Change(kind, -101));
    h.RunFor(0.5);

    EXPECT_EQ(Held(kind), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(storeKey), 100);
    EXPECT_TRUE(BalanceUploads().empty());
    EXPECT_TRUE(recorder().Of<analytics::ResourceEventCall>().empty());
    // The badge refresh still ran: it comes before the test.
    EXPECT_EQ(badges->checkedBalances.size(), 1u);
    EXPECT_EQ(Popups(), std::vector<std::string>{"UIPopupDirectStore(Clone)"});
    EXPECT_EQ(recorder().DesignEventNames(), std::vector<std::string>{"Counter_UI_Start:UIPopupDirectStore"});
    // The popup is removed before the next currency, which again expects to find exactly one popup
    // on the layer.
    ui->UIPopupDestroyPrefabTransform();
    h.RunFrame();
  }
}

TEST_F(CurrencyTest, AffordabilityReadsTheStoredBalanceAndOpensThePopupOnlyWhenAsked) {
  for (const Kind kind : {Kind::Money, Kind::Gold}) {
    SCOPED_TRACE(kind == Kind::Money ? "MONEY" : "GOLD");
    // With automatic true the check only answers; with false a shortfall also opens the popup.
    auto enough = [&](int fee, bool automatic) {
      return kind == Kind::Money ? values->GameMoneyEconomyIsEnoughMoneyForBuy(fee, automatic)
                                 : values->GameGoldEconomyIsEnoughGoldForBuy(fee, automatic);
    };
    SetBalance(kind, 300);
    // A held balance that lags behind the store is corrected by the test.
    (kind == Kind::Money ? values->MONEY : values->GOLD) = 5;
    // Only 5 is held while 300 is stored, so a yes to 300 can only come from the stored value,
    // which is then copied into the held field.
    EXPECT_TRUE(enough(-300, false));
    EXPECT_EQ(Held(kind), 300);

    EXPECT_FALSE(enough(-301, true));
    h.RunFor(0.5);
    EXPECT_TRUE(Popups().empty());

    EXPECT_FALSE(enough(-301, false));
    h.RunFor(0.5);
    EXPECT_EQ(Popups(), std::vector<std::string>{"UIPopupDirectStore(Clone)"});
    // A test never spends.
    EXPECT_EQ(PlayerPrefs::GetInt(kind == Kind::Money ? "MONEY" : "GOLD"), 300);
    ui->UIPopupDestroyPrefabTransform();
    h.RunFrame();
  }
}

TEST_F(CurrencyTest, AStoredNegativeBalanceWithNothingKnownOfTheAccountReadsAsTheFirstRunOne) {
  for (Kind kind : {Kind::Money, Kind::Gold}) {
    SCOPED_TRACE(kind == Kind::Money ? "money" : "gold");
    const int firstRun = kind == Kind::Money ? AppValueEconomy::kFirstRunMONEY : AppValueEconomy::kFirstRunGOLD;
    PlayerPrefs::SetInt(kind == Kind::Money ? "MONEY" : "GOLD", -5000);
    h.log().Clear();
    // Asks for one more than the first-run balance, so the refusal shows that the balance is not
    // taken as larger than that. Passing true keeps the popup away.
    const bool enough = kind == Kind::Money ? values->GameMoneyEconomyIsEnoughMoneyForBuy(-firstRun - 1, true)
                                            : values->GameGoldEconomyIsEnoughGoldForBuy(-firstRun - 1, true);
    EXPECT_FALSE(enough);
    EXPECT_EQ(Held(kind), firstRun);
    EXPECT_TRUE(h.log().Contains("stored as -5000 cannot be right"));
    // A reward counts from what stands for it, not from the debt.
    EXPECT_TRUE(Change(kind, 300));
    // Counting from the stored debt would give -5000 + 300 = -4700; the first-run balance is the
    // base instead.
    EXPECT_EQ(Held(kind), firstRun + 300);
  }
}

TEST_F(CurrencyTest, AChangeRefreshesEveryMenuBarOnScreen) {
  struct Bar {
    UITemplateTopBottom* bar;
    ui::Text* money;
    ui::Text* gold;
  };
  auto makeBar = [&](const char* name) {
    auto& object = h.world().CreateObject(name);
    auto& bar = object.AddComponent<UITemplateTopBottom>();
    auto* money = &h.world().CreateObject("MoneyCountText", &object.transform()).AddComponent<ui::Text>();
    auto* gold = &h.world().CreateObject("RozoZiruCountText", &object.transform()).AddComponent<ui::Text>();
    // The texts are assigned before the frame below, after which the bars must already show the
    // balances.
    bar.MoneyCountText = money;
    bar.RozoZiruCountText = gold;
    return Bar{&bar, money, gold};
  };
  SetBalance(Kind::Money, 100);
  SetBalance(Kind::Gold, 7);
  const Bar bars[] = {makeBar("MenuBar"), makeBar("ShopBar")};
  h.RunFrame();
  for (const Bar& b : bars) ASSERT_EQ(b.money->text, "100");

  EXPECT_TRUE(values->GameMoneyEconomy(5000));
  EXPECT_TRUE(values->GameGoldEconomy(-2));
  // No frame runs after the two changes, so the bars are refreshed within the calls. Money goes
  // from 100 to 5100, shown with a thousands separator, and gold from 7 to 5.
  for (const Bar& b : bars) {
    EXPECT_EQ(b.money->text, "5,100");
    EXPECT_EQ(b.gold->text, "5");
  }
  // A refused spend changes nothing on the bars.
  EXPECT_FALSE(values->GameGoldEconomy(-6));
  for (const Bar& b : bars) EXPECT_EQ(b.gold->text, "5");
}

TEST_F(CurrencyTest, BalancesChangedBeforeTheLoginAreUploadedOnceItHappens) {
  SetBalance(Kind::Money, 1000);
  SetBalance(Kind::Gold, 10);
  EXPECT_TRUE(values->GameMoneyEconomy(-250));
  EXPECT_TRUE(values->GameGoldEconomy(5));
  // A full second passes without a login, to show that the changes wait rather than go out early.
  h.RunFor(1);
  EXPECT_TRUE(BalanceUploads().empty());

  Login();
  // Each currency goes up once with its final balance, money first: 1000 - 250 = 750 and 10 + 5 =
  // 15.
  EXPECT_EQ(BalanceUploads(), (std::vector<std::string>{"PelkMoney=750", "RozoZiru=15"}));
  h.RunFor(1);
  // Still two after another second, so the waiting balances are not sent again.
  EXPECT_EQ(BalanceUploads().size(), 2u);
}

}  // namespace
