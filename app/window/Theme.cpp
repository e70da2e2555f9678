/*
 * Decides how interface objects look from their names, their parents' names and the colours they
 * were given. Small name tables supply glyphs, text entries and coins, and BaseName first cuts a
 * copy's suffix in most lookups. Themed turns a given colour into one of the theme's roles:
 * special names are settled first, and what remains is sorted by brightness, spread and hue.
 * ShapeOf is a similar chain for outlines. In both, the first match wins, so the order of the
 * tests is part of the result.
 */
#include "app/window/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Asset.h"
#include "platform/ui/Image.h"
#include "texts/LanguageManager.h"

namespace app::theme {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8A1F is 255, 138 and 31, so about 1, 0.54 and
// 0.12.
constexpr engine::Color Hex(unsigned rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Buttons that are their screen's one action.
constexpr std::string_view kPrimaries[] = {
    "CareerButton", "BuyButton",      "AcceptButton", "SpinButton",      "ContinueButton", "PlayButton",
    "StartGameButton", "ReadyButton", "ClaimButton",  "NextButton",      "SelectButton",   "DoneButton",
    "CreateButton",   "YesButton",    "OkButton",        "OKButton",       "GoRoomButton",
};

// Fork Awesome's code points by object or picture name.
constexpr std::pair<std::string_view, char32_t> kIcons[] = {
    {"MainMenuButton", 0xF015},        {"GarageButton", 0xF1B9},          {"CarShopButton", 0xF07A},
    {"MultiplayerButton", 0xF0C0},     {"LuckyWheelButton", 0xF1CE},      {"DailyRewardButton", 0xF073},
    {"BadgesButton", 0xF091},          {"AchievementButton", 0xF091},     {"StoreButton", 0xF290},
    {"OtherGamesButton", 0xF11B},      {"SettingsButton", 0xF013},        {"QuitButton", 0xF011},
    {"GiftButton", 0xF06B},            {"DiscordButton", 0xF086},         {"DiscordBannerButton", 0xF086},
    {"CareerButton", 0xF024},          {"BackButton", 0xF060},            {"CloseButton", 0xF00D},
    {"ServerSelectCloseButton", 0xF00D}, {"ServerSelectButton", 0xF0AC},  {"LoginButton", 0xF090},
    {"PlayButton", 0xF04B},            {"CustomizeButton", 0xF1FC},       {"TestDriveButton", 0xF04B},
    {"EngineStartStopButton", 0xF084}, {"StartEngineButton", 0xF084},     {"SafetyBeltButton", 0xF0C1},
    {"LightButton", 0xF0EB},           {"HazardLightButton", 0xF071},     {"LeftLightButton", 0xF0D9},
    {"RightLightButton", 0xF0DA},      {"HornButton", 0xF0A1},            {"CameraButton", 0xF030},
    {"MusicButton", 0xF001},           {"ChatButton", 0xF086},            {"PlayerChatButton", 0xF086},
    {"PlayerListButton", 0xF0C0},      {"VoiceButton", 0xF130},           {"PlayerVoiceButton", 0xF130},
    {"VoiceActivityButton", 0xF130},   {"PauseButton", 0xF04C},           {"PhotoModeButton", 0xF030},
    {"RestartButton", 0xF01E},         {"ContinueButton", 0xF04B},        {"SoundButton", 0xF028},
    {"WatchAdButton", 0xF03D},         {"WatchAdsButton", 0xF03D},        {"ADSWatchButton", 0xF03D},
    {"IAPWatchRewardedADSButton", 0xF03D}, {"ContinueAdsButton", 0xF03D}, {"OnlyRewardAdsButton", 0xF03D},
    {"PartsButton", 0xF1B2},           {"TuningButton", 0xF1DE},          {"PaintButton", 0xF1FC},
    {"SkinsButton", 0xF03E},           {"WrapButton", 0xF043},            {"CreditsButton", 0xF05A},
    {"NextButton", 0xF054},            {"NextVehicleButton", 0xF054},     {"PreviousVehicleButton", 0xF053}, {"PrevButton", 0xF053},
    {"ScrollUpButton", 0xF053},        {"ScrollDownButton", 0xF054},      {"CategoryPreviousButton", 0xF053},
    {"CategoryNextButton", 0xF054},    {"ResetButton", 0xF0E2},           {"SendButton", 0xF1D8},
    {"CreateButton", 0xF067},          {"JoinRoomButton", 0xF090},        {"RandomRoomButton", 0xF074},
    {"LeftRoomButton", 0xF060},        {"LeaveButton", 0xF08B},           {"ReadyButton", 0xF00C},
    {"StartGameButton", 0xF11E},       {"SaveButton", 0xF0C7},            {"PlayerKickButton", 0xF05E},
    {"SpinButton", 0xF1CE},            {"RepairButton", 0xF0AD},          {"RentDriveButton", 0xF1B9},
    {"GoRoomButton", 0xF090},          {"DeclineButton", 0xF00D},         {"RejectButton", 0xF00D},
    {"NoThanksButton", 0xF00D},        {"DoneButton", 0xF00C},            {"SelectButton", 0xF00C},
    {"BuyButton", 0xF07A},             {"SeasonUnlockButton", 0xF09C},    {"OpenDecalListButton", 0xF03A},
    {"CloseDecalListButton", 0xF00D},  {"TiltButton", 0xF10B},            {"WheelButton", 0xF1CD},
    {"ArrowButton", 0xF07E},           {"PlayerAvatarButton", 0xF007},    {"AvatarButton", 0xF007},
    {"PhotoHideButton", 0xF070},       {"PhotoFixedButton", 0xF08D},      {"PhotoCinematicButton", 0xF008},
    {"PhotoBackButton", 0xF060},       {"CameraFreeButton", 0xF047},      {"ClearAllFilterButton", 0xF00D},
    {"GraphicsUpButton", 0xF077},      {"GraphicsDownButton", 0xF078},    {"SlidersButton", 0xF1DE},
    {"CarHave", 0xF1B9},               {"LeftButton", 0xF0D9},            {"RightButton", 0xF0DA},           {"MultiplayerButtonUIPhotonGamePlay", 0xF0C0},
};

// Gives the hue in degrees from 0 up to 360. The callers must pass the colour's own largest and
// smallest channels, and these must differ, as their difference is divided by; both callers turn
// away near-grey colours first. For 0xFF8A1F the red is highest: (0.54 - 0.12) / 0.88 is about
// 0.48, times 60 gives about 29 degrees.
float Hue(const engine::Color& c, float high, float low) {
  const float d = high - low;
  float h = 0;
  if (high == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
  else if (high == c.g) h = (c.b - c.r) / d + 2;
  else h = (c.r - c.g) / d + 4;
  h *= 60;
  // A red that leans towards blue comes out negative, as fmod keeps the sign: -20 becomes 340.
  return h < 0 ? h + 360 : h;
}

// Names of objects whose colour is what they show.
bool IsContent(std::string_view name) {
  // The skins' tiles and tabs are named after paints ("Skin_GoldColor1Paint", "SkinCategory_Colorful"):
  // they are tiles all the same; the skin's picture is drawn on them.
  if (name.rfind("Skin", 0) == 0) return false;
  // A section's header ("MainColorHeaderButton") is a card with its title.
  if (name.size() > 12 && name.substr(name.size() - 12) == "HeaderButton") return false;
  // The hub's paint tile and the parts' neon chip are tiles like their neighbours.
  if (name == "PaintButton" || name == "NeonElement") return false;
  // These match anywhere in the name and with this exact case, which is why the exceptions above
  // must come first: "PaintButton" would be caught by "Paint" and "MainColorHeaderButton" by
  // "Color".
  for (std::string_view word : {"Color", "Colour", "Swatch", "Hue", "Neon", "Saturation", "Slice", "Wedge", "Paint"}) {
    if (name.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

// A toast's background: a pill of the panel colour whatever colour the toast asks.
bool IsToastPill(const engine::GameObject& object) {
  // The parent is matched by the start of its name, so numbered or cloned toasts pass too, while
  // the background's own name must match exactly.
  const engine::Transform* parent = object.transform().parent();
  return object.name == "BackgroundBG" && parent && parent->gameObject().name.rfind("UIToastPrefab", 0) == 0;
}

// "BackButton(Clone)" gives "BackButton"; a name without a bracket comes back whole, since substr
// accepts npos as its length. The result points into the argument's characters, so that string
// must outlive it.
std::string_view BaseName(std::string_view name) { return name.substr(0, name.find('(')); }

// The driving screen's icon buttons and the photo mode's: round, thumb-sized.
bool DrivingDisc(std::string_view name, std::string_view holder) {
  // The same button name can stand on several screens, so the holder decides which list applies. A
  // "PauseButton" under "NormalMode" is a disc, but under "HideMode" it is not.
  static constexpr std::string_view kDriving[] = {
      "SafetyBeltButton", "StartEngineButton", "HornButton",      "MusicButton",  "LightButton",
      "HazardLightButton", "LeftLightButton",  "RightLightButton", "CameraButton", "PauseButton",
      // A match's own beside them.
      "ChatButton",        "PlayerListButton", "VoiceButton",      "VoiceActivityButton",
  };
  // The tutorial lifts the control it asks for onto its screen, where it stays.
  if (holder == "NormalMode" || BaseName(holder) == "GamePlay" || BaseName(holder) == "UIPhotonGamePlay") return std::find(std::begin(kDriving), std::end(kDriving), name) != std::end(kDriving);
  // This holder and the next are compared whole, without cutting a copy's suffix as is done for
  // the driving screens.
  if (holder == "HideMode") return name == "PhotoHideButton";
  return holder == "PhotoSelectBG" && (name == "PhotoCinematicButton" || name == "PhotoFixedButton");
}

bool IsStepArrow(const engine::GameObject& object) {
  // "NextButton" is also in kPrimaries, so Themed and ShapeOf ask this before they ask IsPrimary.
  // Otherwise the arrow would be drawn as the screen's main action.
  const std::string_view name = BaseName(object.name);
  const engine::Transform* parent = object.transform().parent();
  return (name == "PrevButton" || name == "NextButton") && parent && BaseName(parent->gameObject().name) == "SelectCareerMode";
}

// The balances along the top bar.
bool IsCounter(std::string_view name) { return name == "MoneyButton" || name == "GoldButton" || name == "CarHave"; }

// The alpha given here is the role's own. Themed uses it for Panel but takes the object's alpha
// for the other roles it maps to.
engine::Color Colour(Role role) {
  switch (role) {
    case Role::Panel: return Hex(0x141B2D, 0.93f);
    case Role::Card: return Hex(0x1F2940);
    case Role::CardEdge: return Hex(0x3C4A6B);
    case Role::Primary: return Hex(0xFF8A1F);
    case Role::PrimaryInk: return Hex(0x1B1206);
    case Role::Secondary: return Hex(0x2F6FD6);
    case Role::Money: return Hex(0x2ECC71);
    case Role::Gold: return Hex(0xF5B700);
    case Role::Locked: return Hex(0xE74C3C);
    case Role::Text: return Hex(0xF4F6FA);
    case Role::Muted: return Hex(0x9AA4B8);
    case Role::Backing: return Hex(0x0B1020, 0.66f);
    case Role::Dim: return Hex(0x05070D, 0.6f);
    case Role::Shadow: return Hex(0x000000, 0.45f);
    case Role::Glow: return Hex(0xFF8A1F);
    case Role::Track: return Hex(0x2C3650);
    case Role::Field: return Hex(0xFFFFFF);
    case Role::Link: return Hex(0x7FB2FF);
  }
  // Reached by a value outside the cases above: a loud magenta that is easy to spot on screen.
  return Hex(0xFF00FF);
}

// One shared set with its default values, made on the first call. The reference stays good until
// the program exits.
const Metrics& Sizes() {
  static const Metrics metrics;
  return metrics;
}

bool IsLink(std::string_view objectName) {
  const std::string_view base = BaseName(objectName);
  return base == "PrivacyButton" || base == "UserAgreementButton" || base == "LicenseAgreementButton";
}

// Compares the whole name, so callers have to cut a copy's suffix first, as Themed and ShapeOf do.
// "BuyButton(Clone)" passed as it stands would not match.
bool IsPrimary(std::string_view objectName) {
  return std::find(std::begin(kPrimaries), std::end(kPrimaries), objectName) != std::end(kPrimaries);
}

// Cuts the suffix itself, so full object names may be passed. Themed gives the colour of a card to
// whatever is not None here, while ShapeOf makes Back and Close round and Secondary a pill.
Control ControlOf(std::string_view objectName) {
  const std::string_view base = BaseName(objectName);
  // Leaving a room's lobby is its way back.
  if (base == "BackButton" || base == "PhotoBackButton" || base == "LeftRoomButton") return Control::Back;
  if (base == "CloseButton" || base == "ServerSelectCloseButton" || base == "CloseDecalListButton") return Control::Close;
  if (base == "DeclineButton" || base == "RejectButton" || base == "NoThanksButton" || base == "CreditsButton" ||
      base == "ResetButton" || base == "SaveButton" || base == "SendButton" || base == "ScrollUpButton" ||
      base == "ScrollDownButton" || base == "WatchAdButton") {
    return Control::Secondary;
  }
  return Control::None;
}

// True for these four buttons when their given tint is green. Themed then keeps them as cards,
// where the plain hue test would have turned them to the money colour.
bool MarksChoice(const engine::GameObject& object, const engine::Color& given) {
  const std::string_view base = BaseName(object.name);
  if (base != "ArrowButton" && base != "SlidersButton" && base != "WheelButton" && base != "TiltButton") return false;
  const float high = std::max({given.r, given.g, given.b}), low = std::min({given.r, given.g, given.b});
  // Clear, greyish and dark tints mark nothing. Turning away a small spread also keeps Hue from
  // dividing by zero.
  if (given.a <= 0 || high - low < 0.12f || high < 0.3f) return false;
  const float hue = Hue(given, high, low);
  // The same green band as in Themed. A tint of 0x2ECC71 has a hue of about 145 and counts.
  return hue >= 75 && hue < 170;
}

// Encodes one code point as UTF-8. The lead byte tells the length and the following bytes carry
// six bits each, with 0x80 set. The icons' codes take the three-byte branch: 0xF015 becomes EF 80
// 95.
std::string Glyph(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string_view IconFor(std::string_view name) {
  // Encoded once, on the first call, and kept until the program exits, because the function
  // returns views into these strings. Entry i here belongs to entry i of kIcons, so both are read
  // with one index.
  static const auto glyphs = [] {
    std::array<std::string, std::size(kIcons)> all;
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = Glyph(kIcons[i].second);
    return all;
  }();
  // A template's copy is named as its original ("BackButton(Clone)").
  const std::string_view base = name.substr(0, name.find('('));
  // The first matching entry wins, so a second line for the same name would have no effect.
  for (std::size_t i = 0; i < std::size(kIcons); ++i) {
    if (kIcons[i].first == base) return glyphs[i];
  }
  // An empty view means that the name has no icon.
  return {};
}

bool IconAlone(std::string_view name) { return BaseName(name) == "DiscordBannerButton"; }

// Returns the name of a text entry for a button, or an empty view when there is none. The views
// point at literals, so they outlive the argument. Both voice buttons share one entry.
std::string_view WordEntry(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"LuckyWheelButton", "LuckWheelText"}, {"BadgesButton", "BadgesText"}, {"DailyRewardButton", "DailyRewardsText"},
      {"GiftButton", "GiftText"},            {"DiscordButton", "CommunityText"},
      {"DiscordBannerButton", "CommunityText"}, {"OpenDecalListButton", "SelectText"}, {"ResetButton", "ResetText"},
      {"SafetyBeltButton", "BeltText"},      {"StartEngineButton", "EngineText"},
      {"HornButton", "HornText"},            {"MusicButton", "MusicText"},
      {"PhotoCinematicButton", "PhotoCinematicText"}, {"PhotoFixedButton", "PhotoFixedText"},
      {"CameraFreeButton", "CameraFreeText"},
      {"ChatButton", "ChatText"},            {"PlayerListButton", "PlayersText"},
      {"VoiceButton", "VoiceText"},          {"VoiceActivityButton", "VoiceText"},
  };
  const std::string_view base = BaseName(name);
  for (const auto& [button, entry] : kWords) {
    if (button == base) return entry;
  }
  return {};
}

// Kept apart from WordEntry because "DailyRewardButton" is in both tables with different entries,
// so the caller's choice of function decides which wording it gets.
std::string_view ShortWordEntry(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"DailyRewardButton", "MenuDailyText"}, {"QuitButton", "QuitText"}, {"LoginButton", "LoginText"},
  };
  const std::string_view base = BaseName(name);
  for (const auto& [button, entry] : kWords) {
    if (button == base) return entry;
  }
  return {};
}

// The tests run from the most particular to the most general. Names that need a fixed answer come
// before the content check and the hue bands, which would otherwise claim them by a word in the
// name or by their tint. Moving a line can change the colour of objects that match more than one
// test.
engine::Color Themed(const engine::GameObject& object, const engine::Color& given, bool button) {
  // Takes the role's colour but keeps the object's own alpha, so fades carry through. A panel is
  // also multiplied by its role's alpha: 0.9 given becomes 0.9 * 0.93, about 0.84, while a card
  // given 0.5 stays at 0.5.
  auto as = [&given](Role role, float atLeast = 0) {
    engine::Color c = Colour(role);
    c.a = std::max(given.a, atLeast) * (role == Role::Panel ? c.a : 1);
    return c;
  };
  // A neon's tile in the parts' list is tinted the neon's colour: the light in its picture
  // shows that colour, the tile stays a tile.
  if (given.a > 0 && button && object.name.rfind("Neon_", 0) == 0) return as(Role::Card);
  // Must stand before the primary test, as one of the two arrows is called "NextButton".
  if (button && IsStepArrow(object)) return as(Role::Card);
  // Clear objects stay clear, and objects whose colour is their content keep it untouched.
  if (given.a <= 0 || IsContent(object.name)) return given;
  if (button && IsPrimary(object.name.substr(0, object.name.find('(')))) return as(Role::Primary);
  // Has to come before the hue bands: a red close button would turn to the locked colour there,
  // and a chosen green control to the money colour.
  if (button && (ControlOf(object.name) != Control::None || MarksChoice(object, given))) return as(Role::Card);
  // A toast stands over everything as a solid pill.
  if (!button && IsToastPill(object)) return {Colour(Role::Panel).r, Colour(Role::Panel).g, Colour(Role::Panel).b, 1};
  // Not limited to buttons, unlike the tests around it: a counter's plain image becomes a card as
  // well.
  if (IsCounter(BaseName(object.name))) return as(Role::Card);
  // The end card's triple-reward offer is a section of the card; its green is the pill inside.
  if (button && BaseName(object.name) == "GreenBGWatchAds") return as(Role::Card);
  // The spread here is the plain difference between the channels, not a share of the brightest. A
  // colour of (0.5, 0.55, 0.6) has a spread of 0.1 and counts as grey.
  const float high = std::max({given.r, given.g, given.b}), low = std::min({given.r, given.g, given.b});
  const float saturation = high - low;
  if (saturation < 0.12f || high < 0.3f) {
    // A see-through dark backdrop dims what lies behind it; an opaque dark one is a panel.
    if (high < 0.3f) return given.a < 0.8f ? given : as(Role::Panel);
    // Greys and white end here. Pure white has a spread of 0 and a high of 1, so it becomes a
    // card.
    return as(Role::Card);
  }
  const float hue = Hue(given, high, low);
  // The game lights the headlight button blue while the beams are on: the theme's blue, not a card.
  if (button && BaseName(object.name) == "LightButton" && saturation >= 0.5f && hue >= 180 && hue < 260) {
    // Without this test the blue would reach the last band below and look like any other card. A
    // pale blue with a spread under 0.5 still does.
    return as(Role::Secondary);
  }
  // The bands are half-open, so no hue falls in two of them: 48 is gold and not primary. A hue of
  // 29 is primary and 60 is gold.
  if (hue >= 15 && hue < 48) return as(Role::Primary);
  // Red lies on both sides of zero, hence the two-sided test: 5 and 340 both land here.
  if (hue < 15 || hue >= 335) return as(Role::Locked);
  if (hue >= 48 && hue < 70) return as(Role::Gold);
  if (hue >= 75 && hue < 170) return as(Role::Money);
  if (hue >= 180 && hue < 260) return as(Role::Card);
  // Hues between the bands, from 70 to 75, from 170 to 180 and from 260 to 335, keep the given
  // colour. A purple at 280 is left as it is.
  return given;
}

// Looks at the picture before the object's name. An image with a real texture keeps its own tint,
// since a role's colour would stain the picture, and so do the few sprites named here even without
// a texture.
engine::Color Themed(const engine::GameObject& object, const ui::Image& image, bool button) {
  const std::string name = image.sprite ? image.sprite->name : std::string();
  if ((image.sprite && image.sprite->texture) || name == "Disc" || name == "Wedge" || name.rfind("Avatar_", 0) == 0) {
    return image.color;
  }
  // Coins take a fixed colour whatever their tint, with the image's alpha kept so that they fade
  // with it.
  if (name == "MoneyCoin" || name == "GoldCoin") {
    engine::Color c = Colour(name == "MoneyCoin" ? Role::Money : Role::Gold);
    c.a = image.color.a;
    return c;
  }
  return Themed(object, image.color, button);
}

// The holder and its parent are looked at as well as the name, since the same button may need
// another outline elsewhere. Missing parents give an empty holder name, which matches none of the
// tests. The first match returns, so tests tied to a place come before those on the name alone.
Shape ShapeOf(const engine::GameObject& object, bool button) {
  const std::string_view name = BaseName(object.name);
  const engine::Transform* parent = object.transform().parent();
  const std::string_view holder = parent ? std::string_view(parent->gameObject().name) : std::string_view();
  const engine::Transform* grand = parent ? parent->parent() : nullptr;
  // Both levels must match, as "Buttons" is also the name of the shop's row of actions, whose
  // parent is a different one.
  if (button && holder == "Buttons" && grand && grand->gameObject().name == "Bottom") return Shape::BarItem;
  if (button && holder == "Rewards") return Shape::Round;
  // Comes before the pill test below for the sake of the "NextButton" step arrow, which is also
  // listed as a primary.
  if (button && (DrivingDisc(name, holder) || IsStepArrow(object))) return Shape::Round;
  // The end screens' calm way out beside NEXT: a pill of the same size, secondary colours.
  if (button && name == "GarageButton" && (BaseName(holder) == "GameEnd" || BaseName(holder) == "GameEndSeasonUnlock")) {
    // Elsewhere a "GarageButton" passes all the tests and ends up as Rounded.
    return Shape::Pill;
  }
  if (!button && IsToastPill(object)) return Shape::Pill;
  if (button && (name == "PreviousVehicleButton" || name == "NextVehicleButton")) return Shape::Round;
  if (button) {
    const Control control = ControlOf(name);
    if (control == Control::Back || control == Control::Close) return Shape::Round;
    if (control == Control::Secondary) return Shape::Pill;
  }
  // The video that buys one more go: a pill as the way on is.
  if (IsCounter(name) || (button && (IsPrimary(name) || name == "CustomizeButton" || name == "ContinueAdsButton"))) {
    return Shape::Pill;
  }
  // What no test claimed, plain images included, gets this outline.
  return Shape::Rounded;
}

// Tells which coin belongs to a reward text, by the name of the text and not by its words or
// colour. Coin::None means no coin, and a new reward text stays without one until it is listed
// here.
Coin CoinAfter(std::string_view textName) {
  static constexpr std::pair<std::string_view, Coin> kCoins[] = {
      {"ComplateRewardCountText", Coin::Money},  {"AccidentRewardCountText", Coin::Money},
      {"TotalCreditsCountText", Coin::Money},    {"TotalEarnText", Coin::Money},
      {"SeasonAwardsMoneyCountText", Coin::Money}, {"SeasonAwardsGoldCountText", Coin::Gold},
      {"SeasonAwardMoneyText", Coin::Money},     {"SeasonAwardGoldText", Coin::Gold},
  };
  const std::string_view base = BaseName(textName);
  for (const auto& [name, coin] : kCoins) {
    if (name == base) return coin;
  }
  return Coin::None;
}

std::string_view UnitAfter(std::string_view textName) {
  // The unit is read from the language table at the time of the call, so nothing is cached here.
  // With no table, or for another text, the result is empty.
  const LanguageManager* table = LanguageManager::Instance.get();
  return table && BaseName(textName) == "SpeedInfoText" ? std::string_view(table->SpeedUnitText) : std::string_view();
}

char32_t MarkBefore(std::string_view textName) {
  // Zero stands for no mark, so callers must test for it before making a glyph of the result.
  const std::string_view base = BaseName(textName);
  if (base == "LockedText") return icon::kLock;
  if (base == "OpenText") return icon::kCheck;
  if (base == "MessageText") return icon::kInfo;
  return 0;
}

// "CreditsText" alone is not enough; the same name under another parent gives false. The parent's
// name is compared whole, so a copy with a suffix does not match.
bool SaidBeside(const engine::GameObject& text) {
  const engine::Transform* parent = text.transform().parent();
  return BaseName(text.name) == "CreditsText" && parent && parent->gameObject().name == "AwardsPanel";
}

// The two names are too general to stand alone, so the parent must be the notification as well.
// Copies of either pass, as both names are cut at the bracket.
bool IsRibbon(const engine::GameObject& object) {
  const std::string_view name = BaseName(object.name);
  const engine::Transform* parent = object.transform().parent();
  return (name == "Alternative1" || name == "Alternative2") && parent &&
         BaseName(parent->gameObject().name) == "UINotificationPrefab";
}

bool CarriesCarPrice(const engine::GameObject& object) {
  // Climbs two levels, from the button to its row and on to the screen, and stops with false if
  // either is missing. The skins' "BuyButton", which stands directly under its screen, is not
  // matched.
  const engine::Transform* row = object.transform().parent();
  const engine::Transform* screen = row ? row->parent() : nullptr;
  return BaseName(object.name) == "BuyButton" && row && row->gameObject().name == "Buttons" && screen &&
         BaseName(screen->gameObject().name).rfind("CarShop", 0) == 0;
}

// Goes by the text's own name alone, so these three count on whatever screen they stand.
bool OnBand(std::string_view textName) {
  const std::string_view base = BaseName(textName);
  return base == "TipsText" || base == "ModeGameFinishText" || base == "GameEndSeasonUnlockTipText";
}

// The second answer, dims, is written on each call, also when the result is false: "Settings"
// returns false with dims set to true. It has a meaning only together with a true result.
bool ShownAsCard(std::string_view screen, bool& dims) {
  const std::string_view base = BaseName(screen);
  // The end screen leaves the car in full view beside its card.
  dims = base != "GameEnd";
  return base == "GamePause" || base == "UIPhotonGamePause" || base == "GameEnd" || base == "TestDriveEnd" ||
         base == "HouseAd";
}

// Leads from a screen to the button that stands for it. The buttons named here are also keys of
// kIcons, so IconFor can turn the result into a glyph. A screen not listed gives an empty view.
std::string_view ScreenButton(std::string_view screen) {
  static constexpr std::pair<std::string_view, std::string_view> kScreens[] = {
      {"MainMenu", "MainMenuButton"},      {"CarShop", "CarShopButton"},
      {"Store", "StoreButton"},            {"UIAchievements", "BadgesButton"},
      {"UIPhotonShowRoom", "MultiplayerButton"}, {"Settings", "SettingsButton"},
  };
  const std::string_view base = BaseName(screen);
  for (const auto& [s, b] : kScreens) {
    if (s == base) return b;
  }
  return {};
}

}  // namespace app::theme
