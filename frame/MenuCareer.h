#pragma once
#include <string>

#include "frame/LiveSlot.h"

// The career as the menus, the daily clock and the backend download see it; the career's
// controller claims the slot when it becomes the live one.
class MenuCareer : public LiveSlot<MenuCareer> {
 public:
  // Re-reads the stored career record.
  virtual void GetParkSystem() = 0;
  // The season the career stands in (0-based) and how much of it is done, in percent.
  virtual int MenuSeasonIndex() const = 0;
  virtual float MenuSeasonPercentiles() const = 0;
  // Drift and free drive lock again once their day has passed.
  virtual void CheckModeActive() = 0;
  // The backend's copies of the career record and of the level index.
  virtual void PlayfabGetData(std::string dataJSON) = 0;
  virtual void PlayfabGetDataLevelIndex(std::string dataJSON) = 0;

 protected:
  MenuCareer() = default;
  MenuCareer(const MenuCareer&) = default;
  MenuCareer& operator=(const MenuCareer&) = default;
  virtual ~MenuCareer() = default;
};
