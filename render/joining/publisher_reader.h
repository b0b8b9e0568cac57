// Reading a Publisher document: libmspub's drawing calls, recorded page by
// page, joined with what our own readers find in the file beside them.
#pragma once

#include "render/model/spooled_document.h"
#include "core/result.h"

#include <string>

namespace zentrope::render {

/// Opens and parses the Publisher document at path, recording what it draws
/// page by page. Fails, with a description naming the file and the reason,
/// when path is not a regular file (never opened then: FIFOs and devices
/// would block), cannot be read, is not a Publisher document of a version
/// libmspub reads, cannot be parsed, or yields no page. A document that
/// parses partly is kept as far as it was drawn.
Result<SpooledDocument> readPublisherDocument(const std::string& path);

} // namespace zentrope::render
