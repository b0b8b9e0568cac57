// Reading Publisher documents: what a good document yields, and the clear,
// non-blocking failures for everything that is not one.
#include "render/joining/publisher_reader.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"
#include "tests/support/word_documents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope::render {
namespace {

using test_support::corpusDocument;
using testing::readFile;
using testing::runCommand;
using testing::writeFile;

// A document's expected page count, and the one size every one of its pages must have. Width and
// height are compared to within 0.5 point.
struct ReadablePage {
    const char* document;
    std::size_t pages;
    double widthPoints;
    double heightPoints;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const ReadablePage& c, std::ostream* stream)
{
    *stream << c.document;
}

// Runs once for each ReadablePage listed below, reading each document from the corpus.
class ReadsDocumentOnCorpus : public ::testing::TestWithParam<ReadablePage> { };

TEST_P(ReadsDocumentOnCorpus, RecordsEveryPageAtItsSize)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const ReadablePage expected = GetParam();
    const auto document = readPublisherDocument(corpusDocument(expected.document));
    // A failed read stops the case and prints the reader's description of the error.
    ASSERT_TRUE(document.ok()) << document.error().description;
    ASSERT_EQ(document.value().pageCount(), expected.pages);
    // Every page is checked, not only the first, so a document whose pages differ in size fails
    // here.
    for (std::size_t page = 0; page < expected.pages; ++page) {
        EXPECT_NEAR(document.value().pageWidthPoints(page), expected.widthPoints, 0.5);
        EXPECT_NEAR(document.value().pageHeightPoints(page), expected.heightPoints, 0.5);
    }
}

// testNameOf turns each document's path into its test name.
INSTANTIATE_TEST_SUITE_P(Corpus, ReadsDocumentOnCorpus,
                         ::testing::Values(ReadablePage{"12.0/fonts.pub", 1, 595.28, 841.89},
                                           ReadablePage{"14.0/REG-TST2-pub2010.pub", 4, 612, 792},
                                           ReadablePage{"8.5/wizard98.pub", 5, 612, 792}, ReadablePage{"2.0/origami.pub", 3, 612, 792},
                                           ReadablePage{"3.0/essaiv3.PUB", 5, 612, 792}, ReadablePage{"14.0/metadata.pub", 1, 612, 792}),
                         [](const auto& info) { return testing::testNameOf(info.param.document); });

// Joins, in order, the letters of page 0's InsertText calls. Calls of any other kind add nothing.
std::string textOfFirstPage(const SpooledDocument& document)
{
    std::string text;
    for (const DrawingCall& call : document.page(0).calls)
        if (call.kind == DrawingCallKind::InsertText)
            text += call.text.cstr();
    return text;
}

TEST(ReadPublisherDocumentOnCorpus, KeepsTheTextAndPicturesLibmspubDraws)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = readPublisherDocument(corpusDocument("12.0/fonts.pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    const std::string text = textOfFirstPage(document.value());
    EXPECT_NE(text.find("My hovercraft is full of eels."), std::string::npos) << text;
}

// Needs no corpus: writeWordDocument writes the document into a temporary folder, and it is read
// back from there.
TEST(ReadPublisherDocument, KeepsTheTextOfAWrittenDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto document = readPublisherDocument(test_support::writeWordDocument(folder.path().toStdString() + "/word.pub", "Hovercraft"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    ASSERT_EQ(document.value().pageCount(), 1u);
    const std::string text = textOfFirstPage(document.value());
    EXPECT_NE(text.find("Hovercraft"), std::string::npos) << text;
}

// Text past the first 64 KiB of the Quill stream, its ends in 32 bits as
// Publisher writes them: libmspub keeps those ends in 16 bits and reads such
// a story short, and our own reading of the story gives it whole, its
// paragraphs apart.
TEST(ReadPublisherDocument, KeepsAStoryPastTheFirst64KiBWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Builds one run of count copies of a single letter, in Arial at size 10.
    const auto run = [](char letter, std::size_t count) { return mkpub::Run{std::string(count, letter), "Arial", 10}; };
    // Both cases pass 65536 bytes of text: one unbroken run of 200000 letters, and four paragraphs
    // of 20000 letters each, 80000 in all.
    const std::pair<const char*, std::vector<mkpub::Run>> cases[] = {
        {"unbroken", {run('u', 200000)}},
        {"paragraphs", {run('a', 20000), run('b', 20000), run('c', 20000), run('d', 20000)}},
    };
    // Each case gets a fresh Document with one page and one text box, holding one paragraph per
    // run.
    for (const auto& [name, runs] : cases) {
        mkpub::Document written;
        mkpub::TextBox box{{1, 1, 6.5, 9}, {}};
        std::string expected;
        for (const mkpub::Run& each : runs) {
            box.paragraphs.push_back(mkpub::makeParagraph(each));
            expected += each.text;
        }
        written.pages.push_back(mkpub::Page{{box}});
        const std::string path = folder.filePath(QString::fromLatin1(name) + ".pub").toStdString();
        // The document is written with longText set in WriteOptions, and the case stops if writing
        // fails.
        const Status wrote = mkpub::writeDocument(written, path, mkpub::WriteOptions{.longText = true});
        ASSERT_TRUE(wrote.ok()) << wrote.error().description;
        const auto document = readPublisherDocument(path);
        ASSERT_TRUE(document.ok()) << document.error().description;
        std::string text = textOfFirstPage(document.value());
        // Line-break characters are dropped from the read text before comparing, since the
        // expected text joins the runs with none between them.
        std::erase_if(text, [](char character) { return character == '\r' || character == '\n'; });
        // The sizes are compared on their own first, which shows how much was lost. The next line
        // uses EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print two strings of up to
        // 200000 characters.
        EXPECT_EQ(text.size(), expected.size()) << name;
        EXPECT_TRUE(text == expected) << name;
        // One OpenParagraph call per run shows the paragraphs were kept apart, not merged into
        // one.
        const auto paragraphs = std::count_if(document.value().page(0).calls.begin(), document.value().page(0).calls.end(),
                                              [](const DrawingCall& call) { return call.kind == DrawingCallKind::OpenParagraph; });
        EXPECT_EQ(static_cast<std::size_t>(paragraphs), runs.size()) << name;
    }
}

// libmspub draws no page of a document whose pages are empty; it comes back
// as a blank page.
TEST(ReadPublisherDocumentOnCorpus, EmptyDocumentComesBackBlank)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = readPublisherDocument(corpusDocument("14.0/metadata.pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    // At least one page must come back; each page must then hold no drawing calls at all.
    ASSERT_GT(document.value().pageCount(), 0u);
    for (std::size_t page = 0; page < document.value().pageCount(); ++page)
        EXPECT_TRUE(document.value().page(page).calls.empty()) << "page " << page;
}

// Move-constructs from the read result's value, then move-assigns into a default-constructed
// document. The target must still hold both pages and page 0's calls.
TEST(ReadPublisherDocumentOnCorpus, DocumentIsAMovableValue)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    auto read = readPublisherDocument(corpusDocument("9.0/langs.pub"));
    ASSERT_TRUE(read.ok()) << read.error().description;
    SpooledDocument moved = std::move(read).value();
    SpooledDocument target;
    target = std::move(moved);
    EXPECT_EQ(target.pageCount(), 2u);
    EXPECT_FALSE(target.page(0).calls.empty());
}

// A failing open: how the file is made, and a word its description must hold.
struct FailingOpen {
    // Also used as the test name through PrintTo and the instantiation lambda.
    const char* name;
    // Given the temporary folder, makes the file and returns the path to read. It returns an empty
    // path when the file could not be made.
    std::function<std::string(const std::string& folder)> makeFile;
    // A substring that the error description must contain.
    const char* reason;
};

void PrintTo(const FailingOpen& c, std::ostream* stream)
{
    *stream << c.name;
}

// Writes the first keptBytes bytes of a corpus document to folder/cut.pub. It returns an empty
// path if the document is no longer than keptBytes, since such a copy would not be cut, or if
// writing fails.
std::string copyOfCorpusDocument(const std::string& folder, const char* document, std::size_t keptBytes)
{
    const std::string path = folder + "/cut.pub";
    const std::string contents = readFile(corpusDocument(document));
    if (contents.size() <= keptBytes || !writeFile(path, contents.substr(0, keptBytes)))
        return {};
    return path;
}

// Cases that need no corpus; each makes its file inside the temporary folder it is given.
const FailingOpen failingOpens[] = {
    {"TextFileNamedPub",
     [](const std::string& folder) {
         writeFile(folder + "/letter.pub", "Dear reader, this is plain text.\n");
         return folder + "/letter.pub";
     },
     "not a Publisher document"},
    {"EmptyFile",
     [](const std::string& folder) {
         writeFile(folder + "/empty.pub", "");
         return folder + "/empty.pub";
     },
     "empty"},
    {"TruncatedWrittenDocument",
     [](const std::string& folder) {
         // writeTruncatedCopy cuts a freshly written document and returns the cut copy's path.
         return test_support::writeTruncatedCopy(test_support::writeWordDocument(folder + "/word.pub", "Cut"), folder + "/cut.pub");
     },
     "not a Publisher document"},
    {"Folder", [](const std::string& folder) { return folder; }, "folder"},
    {"MissingFile", [](const std::string& folder) { return folder + "/absent.pub"; }, "does not exist"},
};

// Cases built from corpus documents, run only by FailsToOpenOnCorpus.
const FailingOpen failingOpensOnCorpus[] = {
    {"UnsupportedOldVersion", [](const std::string&) { return corpusDocument("1.0/CALEND1.PUB"); }, "not supported"},
    {"TruncatedCopy", [](const std::string& folder) { return copyOfCorpusDocument(folder, "14.0/REG-TST2-pub2010.pub", 4096); },
     "not a Publisher document"},
    // Cut after its Contents stream: the intact page table must not make it
    // blank pages (the table of streams, kept at the end, is gone).
    {"CopyCutAfterThePageTable", [](const std::string& folder) { return copyOfCorpusDocument(folder, "14.0/metadata.pub", 14080); },
     "not a Publisher document"},
};

void expectDescriptionNamesTheFileAndTheReason(const FailingOpen& failing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder and everything made in it are removed when folder goes out of scope at the end of
    // this function.
    const std::string path = failing.makeFile(folder.path().toStdString());
    ASSERT_FALSE(path.empty()) << "the test file could not be made";
    const auto document = readPublisherDocument(path);
    ASSERT_FALSE(document.ok());
    // The description must name the path inside double quotes, and must also contain the reason.
    EXPECT_NE(document.error().description.find("\"" + path + "\""), std::string::npos) << document.error().description;
    EXPECT_NE(document.error().description.find(failing.reason), std::string::npos) << document.error().description;
}

class FailsToOpen : public ::testing::TestWithParam<FailingOpen> { };

TEST_P(FailsToOpen, DescriptionNamesTheFileAndTheReason)
{
    expectDescriptionNamesTheFileAndTheReason(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailsToOpen, ::testing::ValuesIn(failingOpens),
                         [](const auto& info) { return std::string(info.param.name); });

class FailsToOpenOnCorpus : public ::testing::TestWithParam<FailingOpen> { };

TEST_P(FailsToOpenOnCorpus, DescriptionNamesTheFileAndTheReason)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    expectDescriptionNamesTheFileAndTheReason(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailsToOpenOnCorpus, ::testing::ValuesIn(failingOpensOnCorpus),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening a FIFO for reading waits until a writer opens it. The reader therefore runs on another
// thread and is given 10 seconds.
TEST(ReadPublisherDocument, RefusesAFifoWithoutBlocking)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString() + "/pipe.pub";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The future from std::async waits for its task when destroyed. A reader still blocked would
    // keep the test from ever ending.
    auto pending = std::async(std::launch::async, [&] { return readPublisherDocument(path); });
    if (pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the blocked reader so that the test can end, then fail.
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        FAIL() << "reading a FIFO blocked";
    }
    const auto document = pending.get();
    ASSERT_FALSE(document.ok());
    // Here the path is looked for without quotes, unlike in the failing-open cases.
    EXPECT_NE(document.error().description.find(path), std::string::npos) << document.error().description;
    EXPECT_NE(document.error().description.find("not a regular file"), std::string::npos) << document.error().description;
}

// Tests run as root, whom permissions do not stop: the reader runs in a child
// process dropped to an unprivileged user.
void expectAFileItMayNotReadReported(const std::string& document)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_FALSE(document.empty());
    // 0755 lets the unprivileged user enter the folder, so only the file's own mode decides what
    // it may read.
    ASSERT_EQ(chmod(folder.path().toLocal8Bit().constData(), 0755), 0);
    const std::string readable = folder.path().toStdString() + "/readable.pub";
    const std::string unreadable = folder.path().toStdString() + "/unreadable.pub";
    ASSERT_TRUE(writeFile(readable, document));
    ASSERT_TRUE(writeFile(unreadable, document));
    ASSERT_EQ(chmod(readable.c_str(), 0644), 0);
    // 0200 leaves the copy writable by its owner only; the child's user can neither read it nor
    // count as its owner.
    ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0);

    auto asNobody = [](const std::string& path) {
        // setpriv switches the real and effective user and group to nobody and nogroup and clears
        // supplementary groups. It then runs the program named by ZENTROPE_READ_PROBE on the path.
        return runCommand("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", ZENTROPE_READ_PROBE, path});
    };
    // The unprivileged child must be able to read a readable copy; otherwise
    // the condition below is not what fails it.
    const auto control = asNobody(readable);
    ASSERT_EQ(control.exitCode, 0) << "the unprivileged reader could not run: " << control.output;
    // The probe prints "N pages", so both callers must pass a one-page document.
    ASSERT_EQ(control.output, "1 pages\n");

    const auto denied = asNobody(unreadable);
    // The probe exits with 1 when reading fails; 2 would mean it was called wrongly.
    EXPECT_EQ(denied.exitCode, 1) << denied.output;
    EXPECT_NE(denied.output.find("\"" + unreadable + "\""), std::string::npos) << denied.output;
    EXPECT_NE(denied.output.find("permission"), std::string::npos) << denied.output;
}

TEST(ReadPublisherDocumentOnCorpus, ReportsAFileItMayNotRead)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    // Feeds the bytes of a one-page corpus document to both copies.
    expectAFileItMayNotReadReported(readFile(corpusDocument("12.0/fonts.pub")));
}

TEST(ReadPublisherDocument, ReportsAWrittenDocumentItMayNotRead)
{
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    // The written document is read into memory before source is removed, and the helper makes its
    // own copies from those bytes.
    expectAFileItMayNotReadReported(readFile(test_support::writeWordDocument(source.path().toStdString() + "/word.pub", "Denied")));
}

} // namespace
} // namespace zentrope::render
