#pragma once
#include <string>

#include "frame/GUISkin.h"

// Steps both main-menu components share.
namespace MainMenuCommon {

// The palette pass: every image group painted with its slot's colour.
void PaintGUISkin(const GUISkin& gUISkin);
// Each time a main menu is enabled: the mode category back to the career (0) with the career
// values re-read, the garage camera at its menu preset, the music at its normal volume.
void PrepareMenu();
// "<SeasonText> <season number>", counting seasons from 1.
std::string SeasonLine();
// The season played so far, 0 to 100.
float SeasonPercent();
// "% <percent> <SeasonComplateText>".
std::string ComplateLine();
// Hides every garage model and shows the selected car's.
void ShowOnlySelectedVehicle();

}  // namespace MainMenuCommon
