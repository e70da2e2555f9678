/*
 * Checks the device layer: its desktop defaults, the values that can be set over them, and the
 * requests it records instead of carrying out. Device keeps its state in static members shared by
 * the whole process, so tests that touch it use a fixture that resets it on both sides. The digest
 * and locale tests call free functions and need no reset.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/device/Sha256.h"
#include "platform/engine/Log.h"

namespace {

using device::Device;
using device::SystemLanguage;

// Resets before a test, in case something else in the process has used Device, and after it, so
// that no set value reaches the next one.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Device::Reset(); }
  void TearDown() override { Device::Reset(); }
};

// Two lowercase digits a byte, high half first: the byte 0xe3 becomes "e3", and 32 bytes become 64
// digits.
std::string Hex(const std::array<std::uint8_t, 32>& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (auto b : digest) {
    out += kHex[b >> 4];
    out += kHex[b & 0xf];
  }
  return out;
}

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(Hex(device::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(device::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the first block.
  EXPECT_EQ(Hex(device::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST_F(DeviceTest, DesktopDefaults) {
  EXPECT_EQ(Device::ScreenWidth(), 1920);
  EXPECT_EQ(Device::ScreenHeight(), 1080);
  EXPECT_EQ(Device::SafeArea(), (engine::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(Device::QualityLevel(), 1);
  EXPECT_EQ(Device::TargetFrameRate(), -1);
  EXPECT_EQ(Device::LodBias(), 1.0f);
  EXPECT_GT(Device::SystemMemorySizeMB(), 0);
  EXPECT_TRUE(Device::HasUserAuthorizedPermission("android.permission.READ_EXTERNAL_STORAGE"));
  EXPECT_FALSE(Device::QuitRequested());

  const std::string id = Device::UniqueIdentifier();
  // Drops what is held, so the second call has to derive the id afresh and arrive at the same one.
  Device::Reset();
  EXPECT_EQ(Device::UniqueIdentifier(), id) << "the id must be stable";
  std::string machineId;
  // Runs only where the machine has a readable, non-empty id file; elsewhere the form of the id is
  // left unchecked.
  if (std::ifstream in("/etc/machine-id"); in && std::getline(in, machineId) && !machineId.empty()) {
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The first eight characters are enough to find the raw id, whole or cut short, if it were
    // copied from its start.
    EXPECT_EQ(id.find(machineId.substr(0, 8)), std::string::npos) << "the raw machine id must not leak";
  }
}

TEST_F(DeviceTest, ValuesSetByTestsAndPutBackByReset) {
  // An empty id is a value like the others and comes back as set; it does not bring back the
  // derived one.
  Device::SetUniqueIdentifier("");
  Device::SetSystemMemorySizeMB(2999);
  Device::SetScreenSize(2400, 1080);
  Device::SetLanguage(SystemLanguage::German);
  Device::SetSafeArea({10, 0, 2380, 1080});
  Device::SetDebugBuild(false);
  EXPECT_EQ(Device::UniqueIdentifier(), "");
  EXPECT_EQ(Device::SystemMemorySizeMB(), 2999);
  EXPECT_EQ(Device::ScreenWidth(), 2400);
  EXPECT_EQ(Device::Language(), SystemLanguage::German);
  EXPECT_EQ(Device::SafeArea(), (engine::Rect{10, 0, 2380, 1080}));
  EXPECT_FALSE(Device::IsDebugBuild());
  Device::Reset();
  EXPECT_EQ(Device::ScreenWidth(), 1920);
  EXPECT_EQ(Device::SafeArea(), (engine::Rect{0, 0, 1920, 1080}));
}

TEST(SystemLanguageTest, FromLocaleNames) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // The language is what stands before the first separator, in either case: "pt-BR" gives
  // Portuguese and "TR_tr" Turkish. "trk" shows that the whole part must match, not just its first
  // two letters.
  for (const Case& c : {Case{"tr_TR.UTF-8", SystemLanguage::Turkish}, Case{"en_US", SystemLanguage::English},
                        Case{"pt-BR", SystemLanguage::Portuguese}, Case{"es", SystemLanguage::Spanish},
                        Case{"de_DE@euro", SystemLanguage::German}, Case{"ru_RU.KOI8-R", SystemLanguage::Russian},
                        Case{"fr_CA.UTF-8", SystemLanguage::French}, Case{"TR_tr", SystemLanguage::Turkish},
                        Case{"ja_JP", SystemLanguage::Japanese}, Case{"C", SystemLanguage::Unknown},
                        Case{"C.UTF-8", SystemLanguage::Unknown}, Case{"POSIX", SystemLanguage::Unknown},
                        Case{"", SystemLanguage::Unknown}, Case{"trk", SystemLanguage::Unknown}}) {
    EXPECT_EQ(device::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST_F(DeviceTest, LanguageComesFromTheLocaleEnvironment) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // An optional tells a variable that was unset from one set to an empty text, so that each can be
  // put back as it was.
  std::vector<std::optional<std::string>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    ::unsetenv(n);
  }
  ::setenv("LANG", "tr_TR.UTF-8", 1);
  // Needed after each change of the environment, so that the language is worked out again and not
  // kept from before.
  Device::Reset();
  EXPECT_EQ(Device::Language(), SystemLanguage::Turkish);
  ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  Device::Reset();
  // LANG still says Turkish here, so this also shows that LC_ALL goes first.
  EXPECT_EQ(Device::Language(), SystemLanguage::Russian);
  // The environment belongs to the whole process, and tests that run later would otherwise see
  // these locales.
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) {
      ::setenv(names[i], saved[i]->c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

TEST_F(DeviceTest, AResolutionRequestTakesEffectAtTheEndOfTheFrame) {
  Device::SetScreenSize(900, 1800);
  Device::SetResolution(1280, 2560, true);
  EXPECT_EQ(Device::ScreenWidth(), 900) << "the width right after the request is the old one";
  // Replaces the request still pending: only 960 by 1920 is applied, though the list of requests
  // keeps both.
  Device::SetResolution(960, 1920, true);
  Device::ApplyPendingResolution();
  EXPECT_EQ(Device::ScreenWidth(), 960);
  EXPECT_EQ(Device::ScreenHeight(), 1920);
  // The safe area follows the new size and covers the full screen again.
  EXPECT_EQ(Device::SafeArea(), (engine::Rect{0, 0, 960, 1920}));
  EXPECT_TRUE(Device::FullScreen());
  EXPECT_EQ(Device::ResolutionRequests(),
            (std::vector<device::ResolutionRequest>{{1280, 2560, true}, {960, 1920, true}}));
  // With nothing pending, a second call changes nothing.
  Device::ApplyPendingResolution();
  EXPECT_EQ(Device::ScreenWidth(), 960);
}

TEST_F(DeviceTest, QualityLevelsStayWithinTheirNames) {
  EXPECT_EQ(Device::QualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
  // There are three names, so the highest level is 2 and 7 is brought down to it.
  Device::SetQualityLevel(7);
  EXPECT_EQ(Device::QualityLevel(), 2);
  Device::IncreaseQualityLevel();
  EXPECT_EQ(Device::QualityLevel(), 2);
  // One step more than there is room for: 2 goes to 1, then 0, and stays at 0.
  Device::DecreaseQualityLevel();
  Device::DecreaseQualityLevel();
  Device::DecreaseQualityLevel();
  EXPECT_EQ(Device::QualityLevel(), 0);
  Device::SetQualityLevel(-3);
  EXPECT_EQ(Device::QualityLevel(), 0);
}

TEST_F(DeviceTest, PermissionsLinksAndQuitAreRecorded) {
  const std::string read = "android.permission.READ_EXTERNAL_STORAGE";
  const std::string write = "android.permission.WRITE_EXTERNAL_STORAGE";
  Device::SetPermissionGranted(read, false);
  EXPECT_FALSE(Device::HasUserAuthorizedPermission(read));
  EXPECT_TRUE(Device::HasUserAuthorizedPermission(write));
  Device::RequestUserPermission(read);
  // Asking twice is recorded twice, and asking does not grant anything by itself.
  Device::RequestUserPermission(read);
  EXPECT_EQ(Device::PermissionRequests(), (std::vector<std::string>{read, read}));
  EXPECT_FALSE(Device::HasUserAuthorizedPermission(read)) << "a refusal stays until changed";
  Device::SetPermissionGranted(read, true);
  EXPECT_TRUE(Device::HasUserAuthorizedPermission(read));

  // Made before the two calls so that it catches the lines they log.
  engine::LogCapture log;
  Device::OpenURL("https://example.invalid/privacy");
  // Only raises a flag and logs; the process goes on, as the checks below need.
  Device::Quit();
  EXPECT_EQ(Device::OpenedLinks(), std::vector<std::string>{"https://example.invalid/privacy"});
  EXPECT_TRUE(Device::QuitRequested());
  EXPECT_TRUE(log.Contains("https://example.invalid/privacy"));
  EXPECT_TRUE(log.Contains("quit"));
}

}  // namespace
