// The properties of a compound file's SummaryInformation property set that a
// document keeps: one value for the writer and the readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentrope::pubformat {

/// Text properties in UTF-8; an empty text or an absent time is a property
/// the set lacks.
struct SummaryInformation {
    std::string title;
    std::string subject;
    std::string author;
    std::string keywords;
    std::optional<std::int64_t> createdSeconds;  ///< seconds since 1970, UTC
    std::optional<std::int64_t> modifiedSeconds; ///< seconds since 1970, UTC

    bool operator==(const SummaryInformation&) const = default;
};

} // namespace zentrope::pubformat
