// Small documents for end-to-end tests: each holds one word of its own, so
// a PDF shows which document it was made from.
#pragma once

#include "mkpub/writer.h"
#include "tests/support/corpus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentrope::test_support {

/// Writes a one-page document showing `word` at `path` (creating its
/// folder), with the writer's deliberate fault if any; returns the path.
std::string writeWordDocument(const std::string& path, const std::string& word, mkpub::Fault fault = mkpub::Fault::None);

/// Writes a document showing `word` and a picture that is a PNG bomb: a
/// file of under 2 MB whose image takes 256 MB once decoded (8192 x 8192
/// pixels with alpha, all zero). Returns the path.
std::string writePictureBombDocument(const std::string& path, const std::string& word);

/// Whether this build sets the stand-ins' memory ceilings (a sanitizer
/// build does not).
bool memoryCeilingsAreSet();

/// The family and PostScript name of the free font renamedFreeFont gives.
inline constexpr const char* embeddedFontFamily = "Zentrope Embedded Sans";
inline constexpr const char* embeddedFontPostScriptName = "ZentropeEmbeddedSans";

/// A free font (Liberation Sans) under the names above, which no installed
/// face has; empty when the font is not installed.
std::vector<std::uint8_t> renamedFreeFont();

/// Writes a document showing `word` in embeddedFontFamily, which it embeds
/// as the EOT file `eot`. Returns the path.
std::string writeEmbeddedFontDocument(const std::string& path, const std::string& word, const std::vector<std::uint8_t>& eot);

/// Where a test needs a sound document whatever it holds, it runs on one our
/// writer makes (always there) and, labelled "corpus", on one of the corpus.
enum class SoundDocument { Written, Corpus };

/// The sound document's path: written into `folder`, or the corpus's
/// "12.0/fonts.pub".
std::string soundDocumentPath(SoundDocument source, const std::string& folder);

/// The instantiation name for the sound document: "Written" or "OnCorpus"
/// (which labels the cases "corpus").
std::string instantiationNameOf(SoundDocument source);

/// Skips a test parameterized by SoundDocument on the corpus's when the
/// corpus is absent.
#define ZENTROPE_SKIP_CORPUS_CASE_WITHOUT_CORPUS()                                                                                         \
    do {                                                                                                                                   \
        if (GetParam() == ::zentrope::test_support::SoundDocument::Corpus)                                                                 \
            ZENTROPE_SKIP_WITHOUT_CORPUS();                                                                                                \
    } while (false)

/// Copies the first half of `source` to `path`; returns the path.
std::string writeTruncatedCopy(const std::string& source, const std::string& path);

/// The text of a PDF as pdftotext reads it; empty when it cannot.
std::string textOfPdf(const std::string& pdf);

/// The names of the files in a folder, sorted.
std::vector<std::string> fileNamesIn(const std::string& folder);

} // namespace zentrope::test_support
