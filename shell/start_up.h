// The start-up sequence of the main window and its own routines: the skin,
// the titles, the hand cursor and the occasional visit to the home page.
#pragma once

#include "platform/platform.h"

namespace zentrope {

/// Runs the start-up sequence before the window is first shown.
void Form_Load(Platform& platform);

/// Applies the skin file "x/o.cjs" beside the program, when it exists.
Status ApplySkin(Platform& platform);

/// On about one start in a hundred, opens the maker's home page.
Status OpenHomePageAtRandom(Platform& platform);

} // namespace zentrope
