#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/SystemLanguage.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "texts/LanguageList.h"

// The persistent holder of every text the player reads. When it starts it picks the language
// from the device, stores its name under "Language" and fills every text; from then on the
// texts only change at the next start of the application. Screens read the fields through
// Instance; nothing else writes them.
class LanguageManager : public engine::Component {
 public:
  // The key when no configuration holder is alive.
  static constexpr std::string_view kLanguageSettingName = "Language";
  static constexpr int kGridSize = 20;
  static constexpr int kNamedTextCount = 264;
  // [story][level]; only the four stories' rows hold texts.
  using TextGrid = std::array<std::array<std::string, kGridSize>, kGridSize>;
  using Field = std::pair<std::string_view, std::string LanguageManager::*>;

  // The one live holder; a later copy destroys itself and never becomes it.
  static engine::Ref<LanguageManager> Instance;

  // Menu bar
  std::string StoreText, MainMenuText, GarageText, CarShopText, LuckWheelText, OtherGamesText;
  std::string MultiplayerText, BadgesText, SettingsText, HeaderMultiplayerText;
  std::string DescriptionMultiplayerText;
  // Main menu
  std::string CareerText, ComplatedCareerText, SeasonText, SeasonComplateText, PlayText;
  std::string ToastLoginFailed, ToastLoginPlayGames;
  // Settings and credits
  std::string ControllerText, ArrowsText, SlidersText, WheelText, TiltText;
  std::string AcceleratorSensitivityText, GraphicsText, SetGraphicsLowText, SetGraphicsMediumText;
  std::string SetGraphicsHighText, MusicText, SoundText, SettingCreditsText;
  std::string CreditsAndCopyrightsText, MusicAndSoundFXText, GraphicLibraryText;
  // Privacy consent, update and confirmation popups
  std::string BeforeStartingText, PrivacyPolicyInfo, AcceptText, PrivacyText, UserAgreementText;
  std::string LicenseAgreementText, AppUpdateInfoText, CongratulationsText, DeclineText;
  // Avatar chooser
  std::string ChooseYourAvatarText;
  // Loading screen
  std::string CityParkingText, SimulatorText, LoadingDescText;
  // Mode selection and season screens
  std::string ModeText, OpenText, LockedText, FinishLevelsText, ToEarnMoneyText, DriftText;
  std::string DriftFreelyText, PushLimitsText, ConquerText, DiscoverText, TipWatchADText;
  std::string MissionText, SeasonAwardsText, AwardReceivedText;
  // Driving screen
  std::string KMText, TargetDistanceText, PhotoZoomText, NotificationCinematicCameraChangedText;
  std::string NotificationFixedCameraChangedText;
  // Pause screen
  std::string GameMenuText, ContinueText, RestartText, LeaveText, PhotoModeText;
  // End screens
  std::string SuccessText, FailText, AwardsText, ComplateRewardText, AccidentRewardText;
  std::string TotalCreditsText, FoldYourText, CreditsText, NowText, XText, EarnText, WatchADSText;
  std::string GoGarageText, NextText, FoldingText, SeasonComplatedText, NoThanksText;
  std::string GameEndSeasonUnlockTipText, WarningText, TestEndDescriptionText;
  // Mission city
  std::string MissionSuccess, MissionFailed, ModeTargetTimeText, ModeCurrentTimeText;
  std::string ModeTargetAvarageSpeedText, ModeCurrentAvarageSpeedText;
  std::string ModeTheClosestVehicleDistanceText, ModeReachSpeedText, ModeTargetSpeedText;
  std::string ModeStayTimeText;
  // Car shop
  std::string BuyText, SpeedText, AccelerationText, ControlText, TestDriveText, EngineStartStopText;
  std::string CustomizeText, RentDriveText, WatchAdText, HeaderCarBuyText, DescriptionCarBuyText;
  // Customization panels
  std::string PaintText, PartsText, TuningText, WrapText, SkinsText, NeonText, WheelsText;
  std::string RoofsText, SpoilersText, SelectText, SelectedText, ColorWatchAdInfoText;
  // A part that is shown on the car but not sold for money
  std::string PreviewOnlyText;
  std::string SelectColorText, MainColorText, OuterColorText, ReflectionText, ResetText, DoneText;
  std::string CamberFrontText, CamberRearText, FrontHeightText, RearHeightText;
  std::string PopupDecalResetToDefaultText, PopupColorResetToDecalText;
  // Store, popups, daily reward, lucky wheel, badges and sign-in
  std::string EarnFreeText, WatchADAndWinText, IAPAdInfoText, IAPAdInfoTwoText, IAPAdInfoThreeText;
  std::string InstagramHeaderText, InstagramHeaderTwoText, YoutubeHeaderText, TwitterHeaderText;
  std::string InstagramFollowUsText, InstagramFollowUsActivatedText, YoutubeSubsribeText;
  std::string YoutubeSubsribeActivatedText, WatchADLimitText, DailyAdLimitDescriptionText;
  std::string InsufficientBalanceText, VisitTheStoreText, VisitTheStoreDescriptionText;
  std::string DailyRewardsText, DailyRewardTipText, LuckyWheelCreditsText, SpinText, FreeSpinText;
  std::string InfoGiftText, InfoGoodLuckText, InfoCongratulation, InfoNotEnoughMoney;
  // Today's reward's button on the daily calendar.
  std::string ClaimText;
  std::string AchievementsText, CompletedText, OwnText, DriverText;
  // Multiplayer screens and messages
  std::string RoomListText, RoomSearchInputFieldPlaceholder, RandomRoomText, JoinRoomText;
  std::string FilterRoomNameText, ClearAllFilterText, CreateText, RoomText, ChatEnterPlaceholder;
  // The room browser's list with no rooms in it.
  std::string RoomListEmptyText;
  std::string SendText, RoomNameText, RoomNamePlaceholder, PasswordText, PasswordPlaceholder;
  std::string SaveText, StartText, GameText, PlayerListText, MapText, PlayerCountText, LeftRoomText;
  std::string ReadyText, EnterPasswordText, PasswordEnterPlaceholder, GoRoomText, PlayersText;
  std::string ChatText, RepairText, ToastPasswordIsWrong, ToastRoomNotSelected, ToastFailRoomName;
  std::string ToastNotReadyPlayers, ToastFailRandomRoom, ToastFailCreateRoom, ToastFailInRoom;
  std::string ToastKickedRoom, ToastPlayerJoindedTheRoom, ToastPlayerLeavedTheRoom;
  std::string ToastPhotonDisconnet, ToastBestRegionServerForYou;
  // Why the room server let the game in nowhere ({0}: the server's own reason).
  std::string RoomServerWrongKeyText, RoomServerKeyNotAKeyText, RoomServerNotSealedText, RoomServerSealBrokenText;
  std::string RoomServerNoAnswerText, RoomServerRefusedText;
  // After a player's name; {0} is the seconds it was given to load the match's map.
  std::string ToastPlayerDidNotLoad;
  // Why a login got no answer, after the failed login's text.
  std::string LoginUnreachableText, LoginUntrustedServerText, LoginUnreadableCaFileText;
  // A failed save and why the disk refused it; a chat line over the limit ({0} its bytes, {1}
  // the limit).
  std::string ToastProgressNotSavedText, ToastDecalNotSavedText, DiskFullText, DiskReadOnlyText;
  std::string DiskNoPermissionText, DiskFileInTheWayText, DiskFolderInTheWayText, DiskBusyText;
  std::string DiskErrorText, ToastChatTooLongText;
  // Why the server refused a join from the browser.
  std::string ToastRoomFullText, ToastRoomClosedText;
  // The main menu's side buttons
  std::string GiftText, CommunityText;
  // The driving screen's buttons and the photo mode's cameras, under their icons
  std::string BeltText, EngineText, HornText, PhotoCinematicText, PhotoFixedText;
  // The driving screen's right column, beside its icons: lights, hazard, indicators, gearbox
  std::string LightsText, HazardText, SignalText, GearboxText;
  // The pedals' words and the speed's unit on the driving screen; a match's voice button
  std::string GasText, BrakeText, HandbrakeText, SpeedUnitText, VoiceText;
  // The wrap's decal categories, under their tabs' icons
  std::string DecalFlagsText, DecalLogosText, DecalStickersText, DecalTattoosText, DecalWritingsText;
  // Short words for the window: the menu bar's daily reward, login and quit items, and the
  // main menu's network state.
  std::string MenuDailyText, LoginText, QuitText, NetworkConnectedText, NetworkNotConnectedText;
  // The data folder's settings.json ignored as a whole, or some of its values; a RoomServers
  // entry the game cannot use ({0} what is wrong with it).
  std::string ToastSettingsIgnoredText, ToastSettingsValueIgnoredText, RoomServersSettingText;
  // The parts list's entry that takes the fitted part off, a daily reward's day that pays
  // nothing, and the car shop's button to the free camera.
  std::string StockPartText, NoRewardText, CameraFreeText;

  // Mode cards: entry 0 while the mode is locked, 1 while it is open.
  std::vector<std::string> CareerTipText = std::vector<std::string>(1);
  std::vector<std::string> DriftTipText = std::vector<std::string>(2);
  std::vector<std::string> FreeTipText = std::vector<std::string>(2);
  // By badge id, and the loading tips; made anew at every start.
  std::vector<std::string> AchievementsNameText;
  std::vector<std::string> AchievementsDescText;
  std::vector<std::string> LoadingTipsText;
  // Mission goal and story line per [story, level].
  TextGrid ModeDescriptionTexts;
  TextGrid ModeStoryTexts;

  void Awake() override;
  void Start() override;

  // Fills every text from the language stored under "Language"; the two title texts are set
  // whatever is stored.
  void CheckLanguage();

  // The language the device language gives: the six of the table, English for anything else.
  static LanguageList LanguageFor(device::SystemLanguage language);

  // Readers. A name, index or cell outside the table reads as the empty text.
  const std::string& Text(std::string_view field) const;
  static const std::string& At(const std::vector<std::string>& texts, int index);
  static const std::string& At(const TextGrid& grid, int story, int level);
  // The two parts with one space between, the way screens join a text and a value.
  static std::string Join(std::string_view first, std::string_view second);

  // Every named text by its field name, in table order.
  static const std::array<Field, kNamedTextCount>& Fields();

 private:
  void Apply(LanguageList language);
};
