// The whole path of a document through the program: written with mkpub,
// read with libmspub as the PDF printer reads it, and written as a PDF.
#pragma once

#include "mkpub/document.h"
#include "mkpub/writer.h"
#include "core/result.h"

#include <string>

namespace zentrope::roundtrip {

/// Writes document as folder/document.pub (with options' fault), converts it
/// to folder/document.pdf and returns the PDF's path, or the first step's error.
Result<std::string> convertToPdf(const mkpub::Document& document, const std::string& folder, const mkpub::WriteOptions& options = {});

} // namespace zentrope::roundtrip
