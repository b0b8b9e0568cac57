// Small documents for end-to-end tests.
#include "tests/support/word_documents.h"

#include "tests/support/corpus.h"
#include "tests/support/stand_in_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace zentrope::test_support {

std::string writeWordDocument(const std::string& path, const std::string& word, mkpub::Fault fault)
{
    using namespace mkpub;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 6, 1}, {makeParagraph(Run{word, "Arial", 24})}}}});
    const Status written = writeDocument(document, path, WriteOptions{fault});
    EXPECT_TRUE(written.ok()) << written.error().description;
    return path;
}

std::string soundDocumentPath(SoundDocument source, const std::string& folder)
{
    if (source == SoundDocument::Corpus)
        return corpusDocument("12.0/fonts.pub");
    return writeWordDocument(folder + "/sound.pub", "Sound");
}

std::string instantiationNameOf(SoundDocument source)
{
    return source == SoundDocument::Corpus ? "OnCorpus" : "Written";
}

std::string writeTruncatedCopy(const std::string& source, const std::string& path)
{
    std::ifstream input(source, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(contents.empty()) << source << " cannot be read";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents.substr(0, contents.size() / 2);
    return path;
}

std::string textOfPdf(const std::string& pdf)
{
    const auto run = runProgram({"pdftotext", pdf, "-"}, ErrorOutput::Apart);
    return run.exitStatus == 0 ? run.output : std::string();
}

std::vector<std::string> fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zentrope::test_support
