// A document's own properties as a PDF carries them: those of the compound
// file's SummaryInformation property set (readers/summary_information.h)
// and, for the language, that of the text libmspub drew
// (joining/main_language.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentrope::render {

/// Text properties in UTF-8; an empty text or an absent time is a property
/// the document lacks.
struct DocumentProperties {
    std::string title;
    std::string subject;
    std::string author;
    std::string keywords;
    std::optional<std::int64_t> createdSeconds;  ///< seconds since 1970, UTC
    std::optional<std::int64_t> modifiedSeconds; ///< seconds since 1970, UTC
    std::string language;                        ///< a language tag ("en-US"), empty when unknown

    bool operator==(const DocumentProperties&) const = default;
};

} // namespace zentrope::render
