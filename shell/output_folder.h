// The output folder box: filled from the stored setting at start-up, and
// stored again on every change.
#pragma once

#include "platform/platform.h"

namespace zentrope {

inline constexpr const char* locationSetting = "Location";

/// Sets the box to the stored `Location`, or to the desktop folder when the
/// setting is missing. Fails, leaving the box as it was, when the desktop
/// folder cannot be told.
Status fillOutputFolder(Platform& platform);

/// The box's change handler: stores the whole text as `Location`.
void Text1_Change(Platform& platform);

} // namespace zentrope
