/*
 * Runs the lucky wheel popup: takes the price of a spin, draws the prize, turns the wheel and
 * pays. SpinStart fixes the prize before the first turn by working out where the drawn number of
 * half-slice steps will stop, so SpinRoutine only plays out a known result. SpinWheelActive is
 * true while the wheel is free and false during a spin, when a second spin, a video or closing is
 * refused. If the app pauses or quits during a spin, the decided prize is paid at once, and
 * paidEarly_ keeps Reward from paying it again.
 */
#include "services/UILuckyWheel.h"

#include <cmath>
#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/NumberText.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/LuckyWheelRule.h"
#include "texts/LanguageManager.h"

namespace {

// randVal × f to the nearest whole number, halves to the even neighbour.
int Share(int steps, float f) { return static_cast<int>(std::nearbyint(static_cast<float>(steps) * f)); }

}  // namespace

void UILuckyWheel::Start() { UIUpdate(); }

void UILuckyWheel::OnApplicationPause(bool paused) {
  if (paused) PayDecidedPrizeNow();
}

void UILuckyWheel::OnApplicationQuit() { PayDecidedPrizeNow(); }

void UILuckyWheel::PayDecidedPrizeNow() {
  // All three conditions matter: a spin must be running, its prize unpaid and its hold still set.
  // A pause followed by a quit in the same spin therefore pays once.
  if (SpinWheelActive || paidEarly_ || !spinHold_) return;
  paidEarly_ = true;
  if (decidedSlice_ >= 0) PayPrize(rewards[static_cast<std::size_t>(decidedSlice_)].Id);
  spinHold_.reset();
}

void UILuckyWheel::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
  UICheck();
  UIWaitTime(0);
}

void UILuckyWheel::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = LuckyWheelCreditsText.get()) t->text = texts->LuckyWheelCreditsText;
  if (ui::Text* t = SpinText.get()) t->text = texts->SpinText;
  if (ui::Text* t = WatchAdText.get()) t->text = texts->WatchAdText;
  if (ui::Text* t = FreeSpinText.get()) t->text = texts->FreeSpinText;
}

void UILuckyWheel::UICheck() {
  for (Rewards& slice : rewards) {
    if (ui::Text* t = slice.PriceText.get()) t->text = std::to_string(slice.Price);
  }
  if (const AppValueEconomy* values = AppValueEconomy::Held()) {
    if (ui::Text* t = RozoZiruCountText.get()) t->text = NumberText::N0(values->GOLD);
    if (ui::Text* t = MoneyCountText.get()) t->text = NumberText::N0(values->MONEY);
  }
  if (ui::Text* t = SpendCountText.get()) t->text = std::to_string(PriceMoneySpinLuckyWheel);
}

void UILuckyWheel::UIWaitTime(float time) {
  // Frees the wheel at once; the time delays only the status line. After a prize, with 5 seconds,
  // the next spin may start before that line changes.
  SpinWheelActive = true;
  // Has to be set before a spin, since both the forecast of the stop and each turn are worked out
  // from it.
  totalAngle = LuckyWheelRule::SliceAngle(static_cast<int>(rewards.size()));
  // Its own routine, so a new spin does not cancel the status line of the last prize.
  StartCoroutine(InfoTextAfter(time));
}

engine::Routine UILuckyWheel::InfoTextAfter(float time) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  // Looked up after the wait, because pointers fetched before it could be out of date by now.
  AppValueEconomy* values = AppValueEconomy::Held();
  const LanguageManager* texts = LanguageManager::Instance.get();
  ui::Text* info = InfoText.get();
  if (!values || !texts || !info) co_return;
  const bool enough = values->GameMoneyEconomyIsEnoughMoneyForBuy(-PriceMoneySpinLuckyWheel, true);
  info->text = enough ? texts->InfoGiftText : texts->InfoNotEnoughMoney;
}

void UILuckyWheel::SpinStart(bool ADSActive) {
  if (!SpinWheelActive) return;
  AppValueEconomy* values = AppValueEconomy::Held();
  // Only a paid spin needs the balance; a spin earned by a video goes ahead without it.
  if (!ADSActive && (!values || !values->GameMoneyEconomyIsEnoughMoneyForBuy(-PriceMoneySpinLuckyWheel, false))) {
    return;
  }
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::CARK_DONDURME);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover(analytics->Counter_Start_LuckyWheel);
  }
  engine::Log::Info("SpinStart()");
  SpinWheelActive = false;
  ++SpinCount;
  // Marks a prize as owed until it is paid; PayDecidedPrizeNow does nothing without it.
  spinHold_.emplace();
  // The spin's length, and so its prize, is drawn now.
  randVal = engine::Random::Range(100, 175);
  // Must come before SpinRoutine turns the pivot, because the stop is worked out from the rotation
  // it has now.
  decidedSlice_ = SliceAt(StopAngleAfter(randVal));
  paidEarly_ = false;
  // A negative amount takes money, where PayPrize passes a positive one. For a paid spin the check
  // above has already ruled out null values.
  if (!ADSActive) values->GameMoneyEconomy(-PriceMoneySpinLuckyWheel);
  UICheck();
  if (ui::Text* info = InfoText.get()) {
    if (const LanguageManager* texts = LanguageManager::Instance.get()) info->text = texts->InfoGoodLuckText;
  }
  StartCoroutine(SpinRoutine());
}

float UILuckyWheel::PivotAngle() const {
  const engine::GameObject* pivot = LuckyWheelPivot.get();
  return pivot ? LuckyWheelRule::Degrees(pivot->transform().localRotation) : 0;
}

void UILuckyWheel::TurnHalfSlice() {
  engine::GameObject* pivot = LuckyWheelPivot.get();
  if (!pivot) return;
  engine::Transform& t = pivot->transform();
  // Adds half a slice around the z axis: a totalAngle of 45 gives 22.5 degrees per call.
  t.localRotation = t.localRotation * engine::Quaternion::Euler(0, 0, totalAngle * 0.5f);
}

int UILuckyWheel::SliceAt(int angle) const {
  return LuckyWheelRule::SliceAt(angle, static_cast<int>(rewards.size()), totalAngle);
}

int UILuckyWheel::StopAngleAfter(int steps) const {
  const engine::GameObject* pivot = LuckyWheelPivot.get();
  // A missing pivot counts as angle 0, as in PivotAngle.
  return pivot ? LuckyWheelRule::StopAngleAfter(pivot->transform().localRotation, steps, totalAngle) : 0;
}

engine::Routine UILuckyWheel::SpinRoutine() {
  timeInterval = engine::Time::deltaTime() * 0.0001f;
  for (int i = 0; i < randVal; ++i) {
    TurnHalfSlice();
    const float dt = engine::Time::deltaTime();
    // The last matching line wins, so the pauses grow toward the end. With randVal 100 the limits
    // are 20, 50, 70, 80 and 90: step 60 waits one frame time, step 95 waits 2.5.
    if (i > Share(randVal, 0.2f)) timeInterval = dt * 0.5f;
    if (i > Share(randVal, 0.5f)) timeInterval = dt;
    if (i > Share(randVal, 0.7f)) timeInterval = dt * 1.5f;
    if (i > Share(randVal, 0.8f)) timeInterval = dt * 2;
    if (i > Share(randVal, 0.9f)) timeInterval = dt * 2.5f;
    co_await engine::WaitForSeconds(timeInterval);
  }
  // The forecast made in SpinStart has to match this loop and this last half turn, or the wheel
  // would stop on a slice other than the one paid.
  if (LuckyWheelRule::TakesLastHalfTurn(PivotAngle(), totalAngle)) TurnHalfSlice();
  // The remainder folds a rounded full turn back: 359.7 rounds to 360 and becomes 0.
  finalAngle = static_cast<int>(std::round(PivotAngle())) % 360;
  // The wheel stops where the spin's start decided.
  if (decidedSlice_ < 0) {
    // No slice was decided, so nothing is paid; the spin state is cleared and the wheel freed for
    // another try.
    engine::Log::Error("ID-> no slices");
    paidEarly_ = false;
    spinHold_.reset();
    UIWaitTime(5);
    co_return;
  }
  const Rewards& slice = rewards[static_cast<std::size_t>(decidedSlice_)];
  if (ui::Text* info = InfoText.get()) {
    const LanguageManager* texts = LanguageManager::Instance.get();
    info->text = (texts ? texts->InfoCongratulation : std::string()) + "\n" + std::to_string(slice.Price) +
                 (slice.PriceGoldActive ? " ROZOZIRU" : " ZIRODEZA");
  }
  Reward(slice.Id);
  paidEarly_ = false;
  spinHold_.reset();
}

void UILuckyWheel::Reward(int id) {
  engine::Log::Info("ID->" + std::to_string(id));
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::GUNLUK_ODULLER_CARK);
  // Paid already when the game went to the background during the spin.
  if (!paidEarly_) PayPrize(id);
  paidEarly_ = false;
  // Comes after the payment, so the balances shown include the prize, also when it was paid early.
  UICheck();
  if (UIManager* manager = UIManager::Instance.get()) manager->UIUpdateForGoldAndMoney();
  UIWaitTime(5);
}

void UILuckyWheel::PayPrize(int id) {
  // The id is used as an index, so each slice's Id has to equal its position in rewards. Otherwise
  // the text in SpinRoutine, read by position, would name a different prize from the one paid.
  if (id >= 0 && id < static_cast<int>(rewards.size())) {
    const Rewards& slice = rewards[static_cast<std::size_t>(id)];
    if (AppValueEconomy* values = AppValueEconomy::Held()) {
      if (slice.PriceGoldActive) {
        values->GameGoldEconomy(slice.Price);
      } else {
        values->GameMoneyEconomy(slice.Price);
      }
    }
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
      analytics->AnalyticBalanceVirtualEconomy(
          true,
          slice.PriceGoldActive ? GameAnalyticsManager::EconomyCurrencies::RozoZiru
                                : GameAnalyticsManager::EconomyCurrencies::PelkMoney,
          static_cast<float>(slice.Price), GameAnalyticsManager::EconomyItemType::LuckWheel, std::to_string(id));
    }
  } else {
    engine::Log::Error("ID-> no slice " + std::to_string(id));
  }
}

void UILuckyWheel::WatchRewardedVideoForLuckWheel() {
  // SpinStart refuses a video spin too while the wheel turns, so no video is started then.
  if (!SpinWheelActive) return;
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedLuckyWheel);
}

void UILuckyWheel::SetCloseButton() {
  // Keeps the popup open until the running spin has finished and its prize is settled.
  if (!SpinWheelActive) return;
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
}
