// The compound file's SummaryInformation property set: a document's title,
// subject, author, keywords, and creation and last-save times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentrope::render {

/// Text properties in UTF-8; an empty text or an absent time is a property
/// the set lacks.
struct SummaryInformation {
    std::string title;
    std::string subject;
    std::string author;
    std::string keywords;
    std::optional<std::int64_t> createdSeconds;  ///< seconds since 1970, UTC
    std::optional<std::int64_t> modifiedSeconds; ///< seconds since 1970, UTC
};

/// The properties held in `summaryInformation`, the bytes of a
/// SummaryInformation property-set stream, strings decoded by the code page
/// the set declares (UTF-16 for code page 1200). A stream that cannot be
/// read whole gives no properties at all: nothing half-read is carried.
SummaryInformation readSummaryInformation(const std::string& summaryInformation);

} // namespace zentrope::render
