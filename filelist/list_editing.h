// Removing documents from the list: double-click and Delete remove the
// current item, "Clear List" empties the list; all refused while busy.
#pragma once

#include "platform/platform.h"

namespace zentrope {

/// Removes the current item unless the window is busy or the list is empty.
void ListView1_DblClick(MainWindowControl& window);

/// Delete (with any modifiers) removes the current item as a double-click
/// does; every other key does nothing.
void ListView1_KeyDown(MainWindowControl& window, int keyCode);

/// "Clear List": empties the list unless the window is busy.
void PushButton5_Click(Platform& platform);

} // namespace zentrope
