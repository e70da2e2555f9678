#pragma once
#include <string>

namespace device {

// Today's date on the device's own clock and time zone, "yyyy-MM-dd". Tests fix it with
// SetLocalDate; an empty text goes back to the real date.
std::string LocalDate();
void SetLocalDate(std::string date);

}  // namespace device
