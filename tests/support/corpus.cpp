// The shared corpus's location.
#include "tests/support/corpus.h"

#include <filesystem>

namespace zentrope::test_support {

std::string corpusDirectory()
{
    return ZENTROPE_CORPUS_DIR;
}

bool corpusIsPresent()
{
    std::error_code error;
    // Tests for the documents subfolder, not the corpus folder itself; with the error_code
    // overload, an unreadable path yields false instead of an exception.
    return std::filesystem::is_directory(corpusDirectory() + "/documents", error);
}

std::string corpusDocument(const std::string& relativePath)
{
    return corpusDirectory() + "/documents/" + relativePath;
}

} // namespace zentrope::test_support
