// The additive cipher that keeps the recorded sample list from being read at
// a glance in the settings file. It works on the bytes of UTF-8 text.
#pragma once

#include "platform/clock.h"

#include <string>

namespace zentrope {

/// The cipher's fixed key.
inline constexpr const char* cipherKey = "larkspur";

/// Adds the key's byte codes, repeated, to the text's bytes (a sum above 255
/// loses 255). Yields to the window once per character of the text.
std::string ScrambleText(Clock& clock, const std::string& text, const std::string& key);

/// Takes the key's byte codes away again (a result of 0 or below gains 255),
/// giving back exactly what ScrambleText was given. Yields once per character
/// of the result.
std::string UnscrambleText(Clock& clock, const std::string& text, const std::string& key);

} // namespace zentrope
