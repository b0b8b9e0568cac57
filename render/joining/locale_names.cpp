// Locale ids resolved with ICU, as libmspub resolves them for its own text.
#include "render/joining/locale_names.h"

#include <unicode/uloc.h>

namespace zentrope::render {

std::optional<LocaleNames> localeNamesOf(std::uint32_t lcid)
{
    // The buffers are zeroed, so an unwritten result reads as empty.
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // A failure, or an id that yields an empty name, gives nothing.
    uloc_getLocaleForLCID(lcid, locale, ULOC_FULLNAME_CAPACITY, &status);
    if (U_FAILURE(status) || locale[0] == '\0')
        return std::nullopt;
    char component[ULOC_FULLNAME_CAPACITY] = {};
    LocaleNames names;
    // The status is reset before each ICU call, since ICU functions do nothing when handed a
    // status that has already failed.
    status = U_ZERO_ERROR;
    // A language is required: a length of 0 means none, and then nothing is returned.
    if (uloc_getLanguage(locale, component, ULOC_FULLNAME_CAPACITY, &status) <= 0 || U_FAILURE(status))
        return std::nullopt;
    names.language = component;
    status = U_ZERO_ERROR;
    // The country is optional; when absent, it stays empty, and the language alone is returned.
    if (uloc_getCountry(locale, component, ULOC_FULLNAME_CAPACITY, &status) > 0 && U_SUCCESS(status))
        names.country = component;
    return names;
}

} // namespace zentrope::render
