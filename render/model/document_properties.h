// A document's own properties as a PDF carries them: those of the compound
// file's SummaryInformation property set (readers/summary_information.h)
// and, for the language, that of the text libmspub drew
// (joining/main_language.h).
#pragma once

#include "pubformat/summary_information.h"

#include <string>

namespace zentrope::render {

/// The property set's properties, and the language of the text.
struct DocumentProperties : pubformat::SummaryInformation {
    std::string language; ///< a language tag ("en-US"), empty when unknown

    bool operator==(const DocumentProperties&) const = default;
};

} // namespace zentrope::render
