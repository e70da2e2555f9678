#pragma once
#include <string>

#include "frame/ToastType.h"

// Design data of one toast duration, picked by list position.
struct ToastProperties {
  std::string Name;
  ToastType toastType = ToastType::Short;
  float time = 0;
};
