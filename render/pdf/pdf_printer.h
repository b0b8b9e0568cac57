// The PDF printer's output: a spooled document's pages (what
// joining/publisher_reader.h reads) written as a PDF with vector shapes,
// real text and pictures.
//
// Painting needs Qt's GUI module but no display server: the calling process
// must select the offscreen platform (QT_QPA_PLATFORM=offscreen) and create a
// QGuiApplication before calling writePdf.
#pragma once

#include "render/model/spooled_document.h"
#include "core/result.h"

#include <string>
#include <vector>

namespace zentrope::render {

/// Paints every page of document at its own page size into a PDF at pdfPath.
/// The file is replaced whole (core/replacing_file.h): a file at pdfPath is
/// always complete; on failure the one already there stays as it was, no
/// temporary is left, and the error gives the system's reason. pdfPath is
/// taken as bytes, whatever their encoding. Needs a QGuiApplication (see
/// above). A picture that cannot be decoded is left out of its page; each
/// one left out is named in leftOutPictures, when given, with its page
/// ("page 2: a picture of 1,234 bytes (image/jpeg)").
Status writePdf(const SpooledDocument& document, const std::string& pdfPath,
                std::vector<std::string>* leftOutPictures = nullptr);

} // namespace zentrope::render
