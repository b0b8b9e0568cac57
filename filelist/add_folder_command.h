// "Add All Publisher Files In Folder": every file with a typed extension in a
// chosen folder and all folders below it.
#pragma once

#include "platform/platform.h"

namespace zentrope {

inline constexpr const char* extensionSetting = "Extension";
inline constexpr const char* lastFolderSetting = "LastFolder";

/// Asks for the extension and the folder, remembers both, and appends the
/// matching files of the tree with the hourglass showing.
void PushButton4_Click(Platform& platform);

} // namespace zentrope
