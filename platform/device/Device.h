#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/SystemLanguage.h"
#include "platform/engine/Math.h"

namespace device {

struct ResolutionRequest {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
  friend bool operator==(const ResolutionRequest&, const ResolutionRequest&) = default;
};

// What the game asks of the device and the platform around it. Static, so game code calls
// it anywhere; every value can be set by tests, and Reset() returns to the desktop defaults:
// an id derived from this machine, its memory, a 1920 x 1080 screen with a full safe area,
// the language of LC_ALL / LC_MESSAGES / LANG, quality level 1, no frame-rate target (-1),
// level-of-detail bias 1, every permission granted.
class Device {
 public:
  static void Reset();

  // A stable id of this device: on the desktop a hash of the machine id, so the raw id never
  // leaves the machine; empty when the machine gives none.
  static std::string UniqueIdentifier();
  static void SetUniqueIdentifier(std::string id);

  static int SystemMemorySizeMB();
  static void SetSystemMemorySizeMB(int megabytes);

  // The current screen size in pixels; a resolution request changes it at the end of the
  // frame, as on a phone (see ApplyPendingResolution).
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  // The part of the screen clear of notches and rounded corners; the whole screen unless set.
  static engine::Rect SafeArea();
  static void SetSafeArea(const engine::Rect& area);

  static SystemLanguage Language();
  static void SetLanguage(SystemLanguage language);

  // Quality levels 0 .. QualityNames().size() - 1: "Low", "Medium", "High".
  static int QualityLevel();
  static void SetQualityLevel(int level);  // clamped to the levels
  static void IncreaseQualityLevel();
  static void DecreaseQualityLevel();
  static const std::vector<std::string>& QualityNames();

  // Asks for a screen resolution. Like a phone, the screen keeps its size until the end of
  // the frame: the frame loop calls ApplyPendingResolution.
  static void SetResolution(int width, int height, bool fullScreen);
  static void ApplyPendingResolution();
  static bool FullScreen();
  // Every request since the last Reset, in order.
  static std::vector<ResolutionRequest> ResolutionRequests();

  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static float LodBias();
  static void SetLodBias(float bias);

  // Android runtime permissions ("android.permission.READ_EXTERNAL_STORAGE"). The desktop
  // grants every permission unless a test refuses it.
  static bool HasUserAuthorizedPermission(std::string_view permission);
  static void RequestUserPermission(std::string_view permission);
  static void SetPermissionGranted(std::string_view permission, bool granted);
  static std::vector<std::string> PermissionRequests();

  // Opening a link is logged and recorded; the desktop opens nothing.
  static void OpenURL(std::string_view url);
  static std::vector<std::string> OpenedLinks();

  // Records the request; the app's frame loop ends the run when it sees it.
  static void Quit();
  static bool QuitRequested();

  static bool IsDebugBuild();
  static void SetDebugBuild(bool debug);
};

}  // namespace device
