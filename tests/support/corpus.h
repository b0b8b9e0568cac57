// The shared corpus of real Publisher documents, read in place by the tests
// labelled "corpus". A clone of the repository alone has no corpus: those
// tests skip, each saying so in one line.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zentrope::test_support {

/// The corpus folder the build was configured with (ZENTROPE_CORPUS_DIR).
std::string corpusDirectory();

/// True when the corpus's documents are there to read.
bool corpusIsPresent();

/// The absolute path of a document of the corpus, e.g. "12.0/fonts.pub".
std::string corpusDocument(const std::string& relativePath);

} // namespace zentrope::test_support

/// Skips the current test when the corpus is absent; use it first in every
/// test (or fixture's SetUp) that reads the corpus.
#define ZENTROPE_SKIP_WITHOUT_CORPUS()                                                                                                     \
    do {                                                                                                                                   \
        if (!::zentrope::test_support::corpusIsPresent())                                                                                  \
            GTEST_SKIP() << "The shared corpus is absent: " << ::zentrope::test_support::corpusDirectory();                                \
    } while (false)
