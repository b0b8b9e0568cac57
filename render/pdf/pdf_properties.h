// A document's properties in its PDF: the Info dictionary, the XMP
// metadata stream and the catalog's language.
#pragma once

#include "render/model/document_properties.h"

#include <string>

class QPDF;

namespace zentrope::render {

/// What the PDFs name as their producer: "Zentrope" and the version.
std::string pdfProducer();

/// Gives document an Info dictionary holding the Title, Author, Subject,
/// Keywords, CreationDate and ModDate of properties (each only when the
/// document has it) and our Creator and Producer, an XMP metadata stream
/// with the same values, and /Lang in the catalog when the language is
/// known.
void addDocumentProperties(QPDF& document, const DocumentProperties& properties);

} // namespace zentrope::render
