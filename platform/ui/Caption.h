#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace ui {

// What a picture or a number on this object stands for, in words, for front ends that draw no
// pictures: a balance beside a coin reads "Money: 20,000", a price "3,500 money", and an entry
// that shows no price says why.
class Caption : public engine::Component {
 public:
  // Before a bare number on this object (or on its button): "Money".
  std::string name;
  // After a number on this object that is a price: "money".
  std::string unit;
  // Said beside the object's other texts while not empty: "not sold here: won by watching a video".
  std::string note;
};

}  // namespace ui
