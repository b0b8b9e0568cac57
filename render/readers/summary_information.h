// The compound file's SummaryInformation property set: a document's title,
// subject, author, keywords, and creation and last-save times.
#pragma once

#include "pubformat/summary_information.h"

#include <string>

namespace zentrope::render {

using pubformat::SummaryInformation;

/// The properties held in `summaryInformation`, the bytes of a
/// SummaryInformation property-set stream, strings decoded by the code page
/// the set declares (UTF-16 for code page 1200). A stream that cannot be
/// read whole gives no properties at all: nothing half-read is carried.
SummaryInformation readSummaryInformation(const std::string& summaryInformation);

} // namespace zentrope::render
