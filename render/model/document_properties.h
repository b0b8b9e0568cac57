// A document's own properties as a PDF carries them: read from the
// compound file's SummaryInformation property set (title, subject, author,
// keywords, creation and last-save times) and, for the language, from the
// text libmspub drew (main_language.h).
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

/// The properties held in `summaryInformation`, the bytes of a
/// SummaryInformation property-set stream, strings decoded by the code page
/// the set declares (UTF-16 for code page 1200). A stream that cannot be
/// read whole gives no properties at all: nothing half-read is carried.
DocumentProperties readSummaryInformation(const std::string& summaryInformation);

} // namespace zentrope::render
