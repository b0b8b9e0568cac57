// The bundled samples, as the build writes them into Samples beside the
// program, convert to PDFs with their pages, page sizes and words.
#include "mkpub/samples.h"
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cctype>
#include <sstream>

namespace zentrope::mkpub {

// Names the sample in gtest's messages (found by argument-dependent lookup).
void PrintTo(const NamedDocument& sample, std::ostream* stream)
{
    *stream << sample.fileName;
}

} // namespace zentrope::mkpub

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;

// The words of the first run of every text box of the document.
std::vector<std::string> firstWordsOf(const Document& document)
{
    // Splitting with >> skips every run of blanks, so a run of spaces alone adds no word, while
    // punctuation stays attached to its word.
    std::vector<std::string> words;
    for (const Page& page : document.pages)
        for (const Element& element : page.elements)
            if (const auto* box = std::get_if<TextBox>(&element);
                box && !box->paragraphs.empty() && !box->paragraphs.front().runs.empty()) {
                std::istringstream text(box->paragraphs.front().runs.front().text);
                for (std::string word; text >> word;)
                    words.push_back(word);
            }
    return words;
}

class Sample : public ::testing::TestWithParam<NamedDocument> { };

TEST_P(Sample, ConvertsWithItsPagesAndWords)
{
    const NamedDocument& sample = GetParam();
    // The file read is the copy the build wrote beside the program, while the expected pages,
    // sizes and words come from sample.document in memory, so the two must agree.
    const std::string path = std::string(ZENTROPE_APP_DIR) + "/Samples/" + sample.fileName;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.path().toStdString() + "/sample.pdf";

    const auto document = render::readPublisherDocument(path);
    ASSERT_TRUE(document.ok()) << document.error().description;
    const Status written = render::writePdf(document.value(), pdf);
    ASSERT_TRUE(written.ok()) << written.error().description;

    const render::testing::PdfFacts facts = render::testing::factsOf(pdf);
    // Sizes compare at 72 points an inch: an 8.5 by 11 inch sample must give 612 by 792 points,
    // within half a point.
    EXPECT_EQ(facts.pages, static_cast<int>(sample.document.pages.size()));
    EXPECT_NEAR(facts.widthPoints, sample.document.widthInches * 72, 0.5);
    EXPECT_NEAR(facts.heightPoints, sample.document.heightInches * 72, 0.5);
    // With "-" pdftotext writes the text to standard output; each word is then searched as a
    // substring, so a word the PDF shows split or hyphenated is not found.
    const std::string text = render::testing::runCommand("pdftotext", {pdf, "-"}).output;
    const std::vector<std::string> words = firstWordsOf(sample.document);
    // Without this, a sample with no text would pass without checking any word.
    ASSERT_FALSE(words.empty());
    for (const std::string& word : words)
        EXPECT_NE(text.find(word), std::string::npos) << "missing \"" << word << "\" in:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Bundled, Sample, ::testing::ValuesIn(sampleDocuments()), [](const auto& info) {
    std::string name;
    // gtest accepts only letters, digits and underscores in a parameter's name, so "My Sample.pub"
    // becomes "MySamplepub"; the cast keeps isalnum defined for bytes above 127.
    for (char character : info.param.fileName)
        if (std::isalnum(static_cast<unsigned char>(character)))
            name += character;
    return name;
});

} // namespace
} // namespace zentrope::roundtrip
