// The PDF printer's rendering library: reads a Publisher document and writes
// its pages as a PDF with vector shapes, real text and pictures.
//
// Painting needs Qt's GUI module but no display server: the calling process
// must select the offscreen platform (QT_QPA_PLATFORM=offscreen) and create a
// QGuiApplication before calling writePdf.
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

/// Paints every page of document at its own page size into a PDF at pdfPath.
/// The file is replaced whole (core/replacing_file.h): a file at pdfPath is
/// always complete; on failure the one already there stays as it was, no
/// temporary is left, and the error gives the system's reason. pdfPath is
/// taken as bytes, whatever their encoding. Needs a QGuiApplication (see
/// above).
Status writePdf(const SpooledDocument& document, const std::string& pdfPath);

} // namespace zentrope::render
