// The product title and the shorter application title that message boxes
// without a title of their own show.
#pragma once

#include "platform/controls.h"

#include <string>

namespace zentrope {

inline constexpr const char* productTitle = "Zentrope";

/// Cuts the title word by word, at least once, until it is at most 40
/// characters long. A title without a space has no word to cut and is kept
/// whole; so is what remains once no space is left.
std::string shortApplicationTitle(const std::string& title);

/// Makes the short form of the product title the application title.
void SetApplicationTitle(Dialogs& dialogs);

} // namespace zentrope
