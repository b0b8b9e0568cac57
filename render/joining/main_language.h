// The language a document's text is mostly in, for the PDF's catalog.
#pragma once

#include "render/model/spooled_document.h"

#include <string>

namespace zentrope::render {

/// The language most of the document's text is in ("fo:language" and
/// "fo:country" of its spans, weighted by the length of their text) as a
/// language tag ("en-US"), empty when no span names one.
std::string mainLanguageOf(const SpooledDocument& document);

} // namespace zentrope::render
