#pragma once
#include "frame/LiveSlot.h"

// The full-screen ads as the loading screen sees them; the ads manager claims the slot when it
// becomes the live one.
class InterstitialAds : public LiveSlot<InterstitialAds> {
 public:
  virtual void ShowAds() = 0;

 protected:
  InterstitialAds() = default;
  InterstitialAds(const InterstitialAds&) = default;
  InterstitialAds& operator=(const InterstitialAds&) = default;
  virtual ~InterstitialAds() = default;
};
