#include "content/DailyRewardAndWheelTemplates.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/TemplateBuilder.h"
#include "frame/ColorPalette.h"
#include "frame/GUISkin.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "services/UIDailyReward.h"
#include "services/UILuckyWheel.h"

namespace content {
namespace {


// A mark over a slot: a picture with a short text, so a text front end shows the state too.
// The marks sit in the slot's foot, clear of its texts.
engine::GameObject& AddMark(engine::GameObject& parent, const char* name, const char* text) {
  engine::GameObject& mark = AddObject(parent, name, 0, -70);
  SizeAt(mark, {64, 64});
  mark.AddComponent<ui::Image>();
  AddText(mark, std::string(name) + "Label", 0, 0, kBodySize, text);
  return mark;
}

// The calendar's run: slot 0 shows as claimed from the start, slots 1 to 13 are the rewards.
struct DaySlot {
  int price;
  bool gold;
  const char* car;  // part of a car id, or nullptr
};
constexpr DaySlot kDays[] = {
    {0, false, nullptr},    {1000, false, nullptr}, {5, true, nullptr},     {2000, false, nullptr},
    {10, true, nullptr},    {3000, false, nullptr}, {15, true, nullptr},    {25000, false, "IZMARA_KITO"},
    {4000, false, nullptr}, {20, true, nullptr},    {5000, false, nullptr}, {25, true, nullptr},
    {7500, false, nullptr}, {50000, false, "DORVEN_STRAVO"},
};

void BuildDailyReward(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& daily = root.AddComponent<UIDailyReward>();
  daily.DailyRewardsText = &AddText(root, "DailyRewardsText", 0, 420, kTitleSize);
  daily.DailyRewardTipText = &AddText(root, "DailyRewardTipText", 0, 360);

  ButtonParts close = AddButton(root, "CloseButton", 760, 420);
  AddText(close.object, "CloseLabel", 0, 0, kBodySize, "X");
  close.button.onClick.AddListener(root, [&daily] { daily.SetCloseButton(); });
  daily.CloseButton = &close.object;
  close.object.SetActive(false);

  std::vector<engine::Ref<ui::Image>> slotImages;
  int index = 0;
  for (const DaySlot& slot : kDays) {
    const std::string number = std::to_string(index);
    const float x = -540 + 180.0f * static_cast<float>(index % 7);
    const float y = index < 7 ? 170.0f : -90.0f;
    ButtonParts button = AddButton(root, "Day" + number, x, y);
    SizeAt(button.object, {164, 230});
    slotImages.push_back(&button.image);
    AddText(button.object, "DayLabel" + number, 0, 80, kBodySize, "Day " + std::to_string(index + 1));
    UIDailyReward::Day day;
    day.Name = "Day" + number;
    day.DayButton = &button.button;
    day.FrameBG = &AddMark(button.object, "FrameBG", "!");
    AddStateMark(button.object, *day.FrameBG.get());
    day.DayConfirmCheckBG = &AddMark(button.object, "DayConfirmCheckBG", "\xE2\x9C\x93");
    day.DayLockCheckBG = &AddMark(button.object, "DayLockCheckBG", "-");
    day.DayPriceText = &AddText(button.object, "DayPriceText", 0, 30, 20);
    day.DayPriceText->color = slot.gold ? kGoldColour : kMoneyColour;
    // A car day's number is money too: what the day pays when the car is owned already.
    NamePrice(*day.DayPriceText, slot.gold ? kGoldUnit : kMoneyUnit);
    AddText(button.object, "DayCurrency", 0, 0, kBodySize, slot.car ? "CAR" : slot.gold ? "ROZOZIRU" : "ZIRODEZA");
    day.RewardCarActive = slot.car != nullptr;
    day.RewardCarName = slot.car ? slot.car : "";
    day.PriceGoldActive = slot.gold;
    day.Price = slot.price;
    daily.daySettings.push_back(std::move(day));
    ++index;
  }

  engine::GameObject& extra = AddObject(root, "ADSEarn", 0, -300);
  daily.EarnText = &AddText(extra, "EarnText", 0, 40);
  ButtonParts watch = AddButton(extra, "ADSWatchButton", 0, -20);
  daily.ADSWatchText = &AddText(watch.object, "ADSWatchText", 0, 0);
  watch.button.onClick.AddListener(root, [&daily] { daily.SetADSWatchButton(); });
  daily.ADSEarn = &extra;
  extra.SetActive(false);

  daily.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::GreyBlue, slotImages},
      {ColorPalette::Orange, {&close.image, &watch.image}},
  };
}

// Eight slices of 45 degrees; each slice's Id is its index.
struct Slice {
  int price;
  bool gold;
};
constexpr float kWheelRadius = 230;
constexpr engine::Color kWheelRim{0.95f, 0.95f, 0.97f, 1};
constexpr engine::Color kSliceLight{0.99f, 0.93f, 0.78f, 1};
constexpr engine::Color kSliceDark{0.62f, 0.84f, 0.99f, 1};
// Money prizes in green, gold ones in a deep amber: both dark enough on either slice.
constexpr engine::Color kMoneyInk{0.05f, 0.38f, 0.12f, 1};
constexpr engine::Color kGoldInk{0.55f, 0.32f, 0.0f, 1};
constexpr Slice kSlices[] = {{500, false}, {5, true},  {1000, false}, {10, true},
                             {1500, false}, {20, true}, {3000, false}, {50, true}};

void BuildLuckyWheel(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& wheel = root.AddComponent<UILuckyWheel>();
  wheel.LuckyWheelCreditsText = &AddText(root, "LuckyWheelCreditsText", 0, 420, kTitleSize);
  wheel.InfoText = &AddText(root, "InfoText", 0, 360);
  // The prize shows here for a few seconds, then the line goes back to the wheel's offer.
  wheel.InfoText->gameObject().AddComponent<ui::Notice>();
  // The balances as pills at the top left, as far in as the close button at the right.
  wheel.RozoZiruCountText = &AddText(root, "RozoZiruCountText", -730, 420);
  wheel.MoneyCountText = &AddText(root, "MoneyCountText", -530, 420);
  SizeAt(wheel.RozoZiruCountText->gameObject(), {180, 56});
  SizeAt(wheel.MoneyCountText->gameObject(), {180, 56});
  NameBalance(*wheel.RozoZiruCountText, kGoldName);
  NameBalance(*wheel.MoneyCountText, kMoneyName);

  // The wheel: a disc under eight slices, each turned to its place (slice n at n eighths of a
  // turn clockwise, so that the slice under the pointer is the one the wheel's angle names),
  // its prize near the rim; the whole turns with the pivot.
  engine::GameObject& pivot = AddObject(root, "LuckyWheelPivot", 0, 40);
  SizeAt(pivot, {2 * kWheelRadius + 24, 2 * kWheelRadius + 24});
  auto& disc = pivot.AddComponent<ui::Image>();
  disc.sprite = NamedSprite("Disc");
  disc.color = kWheelRim;
  wheel.LuckyWheelPivot = &pivot;
  const float sliceCount = static_cast<float>(std::size(kSlices));
  const float halfAngle = 180.0f / sliceCount * 3.14159265f / 180.0f;
  int id = 0;
  for (const Slice& s : kSlices) {
    engine::GameObject& slice = AddObject(pivot, "Slice" + std::to_string(id));
    slice.transform().localRotation = engine::Quaternion::Euler(0, 0, -360.0f / sliceCount * static_cast<float>(id));
    SizeAt(slice, {2 * kWheelRadius * std::tan(halfAngle), kWheelRadius}, {0.5f, 0});
    auto& face = slice.AddComponent<ui::Image>();
    face.sprite = NamedSprite("Wedge");
    face.color = id % 2 == 0 ? kSliceLight : kSliceDark;
    UILuckyWheel::Rewards reward;
    reward.Id = id;
    reward.PriceGoldActive = s.gold;
    reward.Price = s.price;
    reward.PriceText = &AddText(slice, "PriceText", 0, kWheelRadius * 0.8f, kTitleSize);
    reward.PriceText->color = s.gold ? kGoldInk : kMoneyInk;
    NamePrice(*reward.PriceText, s.gold ? kGoldUnit : kMoneyUnit);
    AddText(slice, "PriceCurrency", 0, kWheelRadius * 0.6f, kBodySize, s.gold ? "ROZOZIRU" : "ZIRODEZA").color =
        s.gold ? kGoldInk : kMoneyInk;
    wheel.rewards.push_back(std::move(reward));
    ++id;
  }
  AddText(root, "Pointer", 0, 40 + kWheelRadius + 30, kTitleSize, "v");

  ButtonParts spin = AddButton(root, "SpinButton", -200, -320);
  SizeAt(spin.object, {300, 110});
  wheel.SpinText = &AddText(spin.object, "SpinText", 0, 20);
  wheel.SpendCountText = &AddText(spin.object, "SpendCountText", 0, -20);
  NamePrice(*wheel.SpendCountText, kMoneyUnit);
  spin.button.onClick.AddListener(root, [&wheel] { wheel.SpinStart(false); });

  ButtonParts video = AddButton(root, "WatchAdButton", 200, -320);
  SizeAt(video.object, {300, 110});
  wheel.WatchAdText = &AddText(video.object, "WatchAdText", 0, 20);
  wheel.FreeSpinText = &AddText(video.object, "FreeSpinText", 0, -20);
  video.button.onClick.AddListener(root, [&wheel] { wheel.WatchRewardedVideoForLuckWheel(); });

  ButtonParts close = AddButton(root, "CloseButton", 760, 420);
  AddText(close.object, "CloseLabel", 0, 0, kBodySize, "X");
  close.button.onClick.AddListener(root, [&wheel] { wheel.SetCloseButton(); });

  wheel.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, {&spin.image, &close.image}},
      {ColorPalette::Green, {&video.image}},
  };
}

}  // namespace

void RegisterDailyRewardAndWheelTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate("UI/DailyReward", BuildDailyReward);
  store.RegisterTemplate("UI/LuckyWheel", BuildLuckyWheel);
}

}  // namespace content
