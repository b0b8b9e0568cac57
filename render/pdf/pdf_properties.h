// Carrying a document's properties into a finished PDF: Qt's PDF writer sets
// only a title and its own producer and creation time, so a pass over the
// written bytes replaces the Info dictionary, adds the XMP metadata stream
// and the catalog's language. The pass copies every page's streams as they
// are (no recompression).
#pragma once

#include "render/model/document_properties.h"
#include "render/pdf/passed_pictures.h"
#include "core/result.h"

#include <string>
#include <string_view>

namespace zentrope::render {

/// What the PDFs name as their producer: "Zentrope" and the version.
std::string pdfProducer();

/// `pdf`, the whole bytes of a PDF, with an Info dictionary holding the
/// document's Title, Author, Subject, Keywords, CreationDate and ModDate
/// (each only when the document has it) and our Creator and Producer, an
/// XMP metadata stream with the same values, and /Lang in the catalog when
/// the language is known; and with each placeholder image of
/// passedPictures holding its picture's own bytes. Fails when the bytes are
/// not a PDF it can read.
Result<std::string> withDocumentProperties(std::string_view pdf, const DocumentProperties& properties,
                                           const PassedPictures& passedPictures = {});

} // namespace zentrope::render
