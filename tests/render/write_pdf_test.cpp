// Writing PDFs: corpus documents come out with their pages, page sizes and
// words (checked with poppler's pdfinfo and pdftotext), and writing is
// atomic: a failure names the path and leaves no file behind.
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"
#include "tests/support/word_documents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace zentrope::render {
namespace {

using test_support::corpusDocument;
using testing::factsOf;
using testing::PdfFacts;
using testing::readFile;
using testing::runCommand;
using testing::writeFile;

// One corpus case: the document's path within the corpus, the page count, the page width and
// height in points (matched within one point) and phrases that must each appear in the extracted
// text.
struct ExpectedPdf {
    const char* document;
    int pages;
    double widthPoints;
    double heightPoints;
    std::vector<std::string> words;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const ExpectedPdf& c, std::ostream* stream)
{
    *stream << c.document;
}

class WritesDocumentOnCorpus : public ::testing::TestWithParam<ExpectedPdf> { };

TEST_P(WritesDocumentOnCorpus, PdfHasThePagesSizesAndWords)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const ExpectedPdf& expected = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The PDF goes into a QTemporaryDir, so it is removed with the folder when the test ends.
    const std::string pdf = folder.path().toStdString() + "/out.pdf";
    const auto document = readPublisherDocument(corpusDocument(expected.document));
    ASSERT_TRUE(document.ok()) << document.error().description;
    const Status written = writePdf(document.value(), pdf);
    ASSERT_TRUE(written.ok()) << written.error().description;

    const PdfFacts facts = factsOf(pdf);
    EXPECT_EQ(facts.pages, expected.pages);
    EXPECT_NEAR(facts.widthPoints, expected.widthPoints, 1.0);
    EXPECT_NEAR(facts.heightPoints, expected.heightPoints, 1.0);
    // Passing "-" as the output file makes pdftotext write the text to standard output, which is
    // captured here.
    const std::string text = runCommand("pdftotext", {pdf, "-"}).output;
    // Each phrase is found by plain substring search, so one split across lines or reordered by
    // extraction fails; a case with no phrases checks only pages and size.
    for (const std::string& word : expected.words)
        EXPECT_NE(text.find(word), std::string::npos) << "missing \"" << word << "\" in:\n" << text;
}

// Cases are named through testNameOf on the document path, because raw paths hold characters such
// as '/' and '.' that gtest test names do not accept.
INSTANTIATE_TEST_SUITE_P(
    Corpus, WritesDocumentOnCorpus,
    ::testing::Values(ExpectedPdf{"12.0/fonts.pub", 1, 595.28, 841.89, {"My hovercraft is full of eels."}},
                      ExpectedPdf{"14.0/REG-TST2-pub2010.pub", 4, 612, 792, {"Sample test", "List with Title 1 style", "drop shadow?"}},
                      ExpectedPdf{"8.5/wizard98.pub", 5, 612, 792, {"Newsletter Title", "Lead Story Headline", "Page 3", "Page 4"}},
                      ExpectedPdf{"11.0/table-merged.pub", 1, 612, 792, {"efklqr", "vw"}},
                      ExpectedPdf{"9.0/langs.pub", 2, 612, 792, {"English (US), Czech, Esperanto"}},
                      // No ligature glyph may replace "fi": the words must extract letter by letter.
                      ExpectedPdf{"8.0/wizard97.pub", 4, 612, 792, {"fine print"}}, ExpectedPdf{"2.0/origami.pub", 3, 612, 792, {}}),
    [](const auto& info) { return testing::testNameOf(info.param.document); });

// Lists every entry, hidden ones included but not "." and "..", so a dot-named temporary file left
// behind by a write would show up in the comparisons below.
std::vector<std::string> entriesOf(const QString& folder)
{
    std::vector<std::string> names;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        names.push_back(name.toStdString());
    return names;
}

// Each test gets an empty output folder and a document read from a one-word file written into a
// second folder, so the output folder holds only what writePdf creates there.
class WritePdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_sourceFolder.isValid());
        // Any sound document will do; one of our writer's keeps the test
        // independent of the corpus.
        const std::string written = test_support::writeWordDocument(m_sourceFolder.path().toStdString() + "/word.pub", "Written");
        auto read = readPublisherDocument(written);
        ASSERT_TRUE(read.ok()) << read.error().description;
        m_document = std::move(read).value();
    }

    // The folder whose entries the tests compare; the source file lives in m_sourceFolder so it is
    // never counted.
    QTemporaryDir m_folder;
    QTemporaryDir m_sourceFolder;
    SpooledDocument m_document;
};

TEST_F(WritePdf, LeavesOnlyTheFinishedFile)
{
    const std::string pdf = m_folder.path().toStdString() + "/report.pdf";
    ASSERT_TRUE(writePdf(m_document, pdf).ok());
    EXPECT_EQ(entriesOf(m_folder.path()), std::vector<std::string>{"report.pdf"});
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
}

// The 5,000,000 bytes of 'x' are set up to outlast the new PDF, so finding no "xxxx" shows the old
// contents were replaced whole rather than overwritten with their tail left behind.
TEST_F(WritePdf, ReplacesAnOlderFileWhole)
{
    const std::string pdf = m_folder.path().toStdString() + "/report.pdf";
    ASSERT_TRUE(writeFile(pdf, std::string(5'000'000, 'x')));
    ASSERT_TRUE(writePdf(m_document, pdf).ok());
    const std::string contents = readFile(pdf);
    EXPECT_EQ(contents.substr(0, 5), "%PDF-");
    EXPECT_EQ(contents.find("xxxx"), std::string::npos);
    EXPECT_EQ(entriesOf(m_folder.path()), std::vector<std::string>{"report.pdf"});
}

// A write meant to fail: a path relative to the output folder, and a phrase the error description
// must contain.
struct FailingWrite {
    const char* name;
    const char* relativePath;
    const char* reason;
};

class WritePdfFails : public WritePdf, public ::testing::WithParamInterface<FailingWrite> { };

// The folder is made first so one case can target it and so the test can check that nothing lands
// inside it; "before" already includes it, so the listing afterwards must match exactly.
TEST_P(WritePdfFails, NamesThePathAndLeavesNothing)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("existing folder.pdf"));
    const std::vector<std::string> before = entriesOf(m_folder.path());
    const std::string pdf = m_folder.path().toStdString() + "/" + GetParam().relativePath;
    const Status written = writePdf(m_document, pdf);
    ASSERT_FALSE(written.ok());
    // The error names the path in double quotes, which is how this check finds it.
    EXPECT_NE(written.error().description.find("\"" + pdf + "\""), std::string::npos) << written.error().description;
    EXPECT_NE(written.error().description.find(GetParam().reason), std::string::npos) << written.error().description;
    EXPECT_EQ(entriesOf(m_folder.path()), before);
    EXPECT_TRUE(entriesOf(m_folder.path() + "/existing folder.pdf").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WritePdfFails,
                         ::testing::Values(FailingWrite{"MissingFolder", "absent/report.pdf", "does not exist"},
                                           FailingWrite{"TargetIsAFolder", "existing folder.pdf", "folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A default SpooledDocument has no pages; the write must be refused with the path in the message
// and leave no file, partial or whole, in the folder.
TEST_F(WritePdf, RefusesADocumentWithoutPages)
{
    const std::string pdf = m_folder.path().toStdString() + "/empty.pdf";
    const Status written = writePdf(SpooledDocument{}, pdf);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().description.find(pdf), std::string::npos);
    EXPECT_TRUE(entriesOf(m_folder.path()).empty());
}

} // namespace
} // namespace zentrope::render
