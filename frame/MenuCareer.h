#pragma once
#include "frame/LiveSlot.h"

// The career as the menus see it; the career's controller claims the slot when it becomes the
// live one.
class MenuCareer : public LiveSlot<MenuCareer> {
 public:
  // Re-reads the stored career record.
  virtual void GetParkSystem() = 0;
  // The season the career stands in (0-based) and how much of it is done, in percent.
  virtual int MenuSeasonIndex() const = 0;
  virtual float MenuSeasonPercentiles() const = 0;

 protected:
  MenuCareer() = default;
  MenuCareer(const MenuCareer&) = default;
  MenuCareer& operator=(const MenuCareer&) = default;
  virtual ~MenuCareer() = default;
};
