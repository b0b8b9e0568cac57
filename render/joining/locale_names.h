// The language and country a Windows locale id names, as the drawing calls
// give them ("en" and "US" for 0x0409): the text's hyphenation and the
// document's language follow them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentrope::render {

struct LocaleNames {
    std::string language;
    std::string country; // empty where the locale names none
};

/// The names of the locale lcid; nothing for an id no locale has.
std::optional<LocaleNames> localeNamesOf(std::uint32_t lcid);

} // namespace zentrope::render
