/*
 * Pairs the id of each interface sound with its text name. The two lists are tied by position
 * alone, so a new sound goes into both at the same place.
 */
#pragma once
#include <array>
#include <string_view>

// The interface sounds, by id; the names keep their Turkish words.
enum class SoundID : int {
  // Values count up from 0, so Click is 0 and Gear is 1; an entry put in the middle shifts those
  // after it.
  Click,
  Gear,
  ParkComplate,
  CarBuy,
  DailyClick,
  ACHIVEMENT_BUTONLARI,
  ACHIVEMENT_UNLOCKED,
  AMARTUSOR,
  ARABA_BOYAMA,
  ARAC_MAGAZA_BUTONLARI,
  GERI_GELME_BUTONU,
  GUNLUK_ODULLER_CARK,
  MODFIYE_DEGISTIRME_BUTONU,
  OYUN_MODU_BUTONLARI,
  SATIN_ALINAMADI,
  SATIN_ALMA_BUTONLARI,
  SKIN_DECAL_SATIN_ALMA_VE_SECME,
  CARK_DONDURME,
  MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME,
};

// The parameter only selects the overload by type. The size must match the enum: a name too few
// would leave an empty one at the end.
constexpr std::array<std::string_view, 19> EnumNames(SoundID) {
  return {
      "Click",
      "Gear",
      "ParkComplate",
      "CarBuy",
      "DailyClick",
      "ACHIVEMENT_BUTONLARI",
      "ACHIVEMENT_UNLOCKED",
      "AMARTUSOR",
      "ARABA_BOYAMA",
      "ARAC_MAGAZA_BUTONLARI",
      "GERI_GELME_BUTONU",
      "GUNLUK_ODULLER_CARK",
      "MODFIYE_DEGISTIRME_BUTONU",
      "OYUN_MODU_BUTONLARI",
      "SATIN_ALINAMADI",
      "SATIN_ALMA_BUTONLARI",
      "SKIN_DECAL_SATIN_ALMA_VE_SECME",
      "CARK_DONDURME",
      "MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME",
  };
}
