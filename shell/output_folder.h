// The output folder box: filled from the stored setting at start-up, stored
// again on every change, and chosen with the folder dialog.
#pragma once

#include "platform/platform.h"

namespace zentrope {

inline constexpr const char* locationSetting = "Location";
inline constexpr const char* lastFolderDotSetting = "LastFolderDot";

/// Sets the box to the stored `Location`, or to the desktop folder when the
/// setting is missing. Fails, leaving the box as it was, when the desktop
/// folder cannot be told.
Status fillOutputFolder(Platform& platform);

/// The box's change handler: stores the whole text as `Location`.
void Text1_Change(Platform& platform);

/// "...": lets the user choose the folder, starting at the one last chosen
/// here, and puts it in the box with a trailing separator.
void PushButton7_Click(Platform& platform);

} // namespace zentrope
