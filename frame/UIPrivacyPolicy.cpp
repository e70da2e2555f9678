/*
 * Shows the consent texts, opens the linked documents and records the player's acceptance. Start
 * paints the palette and the labels through UIUpdate. The three link buttons share OpenLink and
 * leave the screen as it is, while AcceptButton is the only way on: it stores the answer and then
 * hands control back to the start-up manager.
 */
#include "frame/UIPrivacyPolicy.h"

#include <string>

#include "frame/AppStartActivityManager.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueNames.h"
#include "frame/UIManager.h"
#include "platform/ads/AdClient.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"

namespace {

void SetText(const engine::Ref<ui::Text>& target, const std::string& text) {
  if (ui::Text* t = target.get()) t->text = text;
}

// The pointer to member picks which address of the holder to open, so the three buttons share one
// test. A missing holder or an empty address ends in a warning under the given name and opens
// nothing.
void OpenLink(std::string AppValueNames::*link, const char* name) {
  const AppValueNames* values = AppValueNames::Held();
  if (!values || (values->*link).empty()) {
    engine::Log::Warning(std::string("UIPrivacyPolicy -> no address for ") + name);
    return;
  }
  device::Device::OpenURL(values->*link);
}

}  // namespace

void UIPrivacyPolicy::Start() { UIUpdate(); }

void UIPrivacyPolicy::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
}

void UIPrivacyPolicy::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(BeforeStartingText, texts->BeforeStartingText);
  SetText(PrivacyPolicyInfo, texts->PrivacyPolicyInfo);
  SetText(AcceptText, texts->AcceptText);
  SetText(PrivacyText, texts->PrivacyText);
  SetText(UserAgreementText, texts->UserAgreementText);
  SetText(LicenseAgreementText, texts->LicenseAgreementText);
}

// The order matters: the answer is stored and the ad client told of it before UIStart runs, so
// whatever the start-up opens next finds both in place. Without a start-up manager the consent is
// kept but the screen has nothing to go on to.
void UIPrivacyPolicy::AcceptButton() {
  const AppValueNames* values = AppValueNames::Held();
  const std::string key = values ? values->PrivacyConfirmText : std::string("PrivacyConfirm");
  prefs::PlayerPrefs::SetString(key, "Accepted");
  ads::AdClient::Get().SetUserConsent(true);
  if (AppStartActivityManager* startup = AppStartActivityManager::Instance.get()) {
    startup->UIStart();
  } else {
    engine::Log::Warning("UIPrivacyPolicy -> AcceptButton -> no start-up to continue");
  }
}

void UIPrivacyPolicy::PrivacyButton() { OpenLink(&AppValueNames::PrivacyLink, "PrivacyLink"); }

void UIPrivacyPolicy::UserAgreementButton() {
  OpenLink(&AppValueNames::UserAgreementLink, "UserAgreementLink");
}

void UIPrivacyPolicy::LicenseAgreementButton() {
  OpenLink(&AppValueNames::LicenseAgreementLink, "LicenseAgreementLink");
}
