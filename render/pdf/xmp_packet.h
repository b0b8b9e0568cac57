// The XMP metadata packet a PDF carries beside its Info dictionary, with the
// same values: Dublin Core title, creator, description (the subject) and
// subject (the keywords), the language, the document's times, and the PDF's
// keywords and producer.
#pragma once

#include "render/model/document_properties.h"

#include <string>

namespace zentrope::render {

/// An XMP packet (UTF-8 XML) holding the properties the document has, with
/// `producer` as pdf:Producer. Nothing is written for a property the
/// document lacks.
std::string xmpPacketOf(const DocumentProperties& properties, const std::string& producer);

/// A time (seconds since 1970, UTC) in XMP's form, "2024-05-01T12:30:00Z".
std::string xmpDateOf(std::int64_t seconds);

} // namespace zentrope::render
