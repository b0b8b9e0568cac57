// Small documents for end-to-end tests: each holds one word of its own, so
// a PDF shows which document it was made from.
#pragma once

#include "mkpub/writer.h"

#include <string>
#include <vector>

namespace zentrope::test_support {

/// Writes a one-page document showing `word` at `path` (creating its
/// folder), with the writer's deliberate fault if any; returns the path.
std::string writeWordDocument(const std::string& path, const std::string& word,
                              mkpub::Fault fault = mkpub::Fault::None);

/// Copies the first half of `source` to `path`; returns the path.
std::string writeTruncatedCopy(const std::string& source, const std::string& path);

/// The text of a PDF as pdftotext reads it; empty when it cannot.
std::string textOfPdf(const std::string& pdf);

/// The names of the files in a folder, sorted.
std::vector<std::string> fileNamesIn(const std::string& folder);

} // namespace zentrope::test_support
