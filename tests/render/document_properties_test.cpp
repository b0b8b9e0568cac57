// The document's properties in the PDF, and reading every corpus document
// through the stream that withholds the property sets from libmspub: no
// document that libmspub read before is refused now, the document its
// property reader broke on converts, and where Publisher's own PDF names an
// author, ours names the same.
#include "render/joining/drawing_recorder.h"
#include "render/joining/main_language.h"
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <libmspub/libmspub.h>
#include <librevenge-stream/librevenge-stream.h>
#include <qpdf/QPDF.hh>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace zentrope::render {
namespace {

using testing::readFile;
using testing::runCommand;

// This resolves a path relative to the shared corpus directory that the test support reports.
std::string corpusFolder(const std::string& relative)
{
    return test_support::corpusDirectory() + "/" + relative;
}

// What the PDF's catalog and Info dictionary hold, read with libqpdf.
struct PdfEntries {
    std::string language; // /Lang, empty when absent
    std::vector<std::string> infoKeys;
    std::string title;
};

// Opens the PDF with libqpdf and takes the catalog's /Lang and the Info /Title only when each is a
// string. It lists every key of the trailer's /Info dictionary. An absent field stays empty.
PdfEntries entriesOf(const std::string& pdf)
{
    QPDF document;
    document.processFile(pdf.c_str());
    PdfEntries entries;
    QPDFObjectHandle language = document.getRoot().getKey("/Lang");
    if (language.isString())
        entries.language = language.getUTF8Value();
    QPDFObjectHandle info = document.getTrailer().getKey("/Info");
    for (const std::string& key : info.getKeys())
        entries.infoKeys.push_back(key);
    if (info.getKey("/Title").isString())
        entries.title = info.getKey("/Title").getUTF8Value();
    return entries;
}

// writePdf needs a page, so the document gets one of 8.5 by 11 along with the properties under
// test.
SpooledDocument onePageWith(DocumentProperties properties)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    document.setProperties(std::move(properties));
    return document;
}

struct LanguageCase {
    const char* name;
    DocumentProperties properties;
    const char* language;
    std::vector<std::string> infoKeys;
};

class WritesPdfProperties : public ::testing::TestWithParam<LanguageCase> { };

TEST_P(WritesPdfProperties, LanguageAndInfoAsTheDocumentHasThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("out.pdf").toStdString();
    ASSERT_TRUE(writePdf(onePageWith(GetParam().properties), pdf).ok());
    const PdfEntries entries = entriesOf(pdf);
    EXPECT_EQ(entries.language, GetParam().language);
    EXPECT_EQ(entries.infoKeys, GetParam().infoKeys);
    // The title must read back unchanged, including the empty titles of the first two cases.
    EXPECT_EQ(entries.title, GetParam().properties.title);
}

// "Nothing" writes no /Lang and only /Creator and /Producer. "LanguageOnly" has every Info field
// empty and adds just /Lang. "TitleAndTimes" uses parentheses and a backslash, which are special
// in PDF literal strings, and times 1 and 86400, so /CreationDate, /ModDate and /Title appear as
// well.
INSTANTIATE_TEST_SUITE_P(Cases, WritesPdfProperties,
                         ::testing::Values(LanguageCase{"Nothing", {}, "", {"/Creator", "/Producer"}},
                                           LanguageCase{"LanguageOnly",
                                                        {{"", "", "", "", std::nullopt, std::nullopt}, "de-AT"},
                                                        "de-AT",
                                                        {"/Creator", "/Producer"}},
                                           LanguageCase{"TitleAndTimes",
                                                        {{"Plan (draft) \\ v2", "", "", "", 1, 86400}, "el-GR"},
                                                        "el-GR",
                                                        {"/CreationDate", "/Creator", "/ModDate", "/Producer", "/Title"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every Publisher document of both shared corpora.
std::vector<std::string> corpusDocuments()
{
    std::vector<std::string> documents;
    for (const char* folder : {"documents", "publisher/documents"}) {
        std::error_code error;
        // Error codes let a missing folder yield nothing instead of throwing. Extensions are
        // lowercased, so ".PUB" counts, and the sort keeps the failure order stable between runs.
        for (std::filesystem::recursive_directory_iterator entry(corpusFolder(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            std::string extension = entry->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (entry->is_regular_file() && extension == ".pub")
                documents.push_back(entry->path().string());
        }
    }
    std::sort(documents.begin(), documents.end());
    return documents;
}

// Pages libmspub draws from the whole file read into memory, with every
// stream in sight (how documents were read before); nothing when it fails.
std::optional<std::size_t> pagesReadWhole(const std::string& path)
{
    const std::string contents = readFile(path);
    // The whole file sits in memory behind a string stream.
    librevenge::RVNGStringStream stream(reinterpret_cast<const unsigned char*>(contents.data()), unsigned(contents.size()));
    if (contents.empty() || !libmspub::MSPUBDocument::isSupported(&stream))
        return std::nullopt;
    SpooledDocument document;
    DrawingRecorder recorder(document);
    // Rewinding lets parse start at the first byte, whatever isSupported read.
    stream.seek(0, librevenge::RVNG_SEEK_SET);
    // A failed parse and a parse with no pages both count as unread before.
    if (!libmspub::MSPUBDocument::parse(&stream, &recorder) || document.pageCount() == 0)
        return std::nullopt;
    return document.pageCount();
}

TEST(ReadsEveryDocumentOnCorpus, NoneRefusedThatLibmspubReadWhole)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const std::vector<std::string> documents = corpusDocuments();
    ASSERT_FALSE(documents.empty());
    for (const std::string& path : documents) {
        // Documents the whole-file read could not handle are skipped. Every other document must
        // read now with the same page count.
        const auto before = pagesReadWhole(path);
        if (!before)
            continue;
        const auto now = readPublisherDocument(path);
        ASSERT_TRUE(now.ok()) << path << ": " << now.error().description;
        EXPECT_EQ(now.value().pageCount(), *before) << path;
    }
}

// libmspub's property reader made it refuse this sound document.
TEST(ReadsEveryDocumentOnCorpus, DocumentWithBothPropertySetsConverts)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const std::string path = corpusFolder("publisher/documents/pcp-vns-poster.pub");
    const auto document = readPublisherDocument(path);
    ASSERT_TRUE(document.ok()) << document.error().description;
    EXPECT_EQ(document.value().pageCount(), 1u);
    // The author string must come through exactly as stored: names joined by semicolons, with one
    // non-ASCII letter as a two-byte UTF-8 sequence.
    EXPECT_EQ(document.value().properties().author,
              "Lorenz Leutgeb;Moritz Wanzenb\xC3\xB6"
              "ck;Peter Zottele;Martin Gruber");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("poster.pdf").toStdString();
    ASSERT_TRUE(writePdf(document.value(), pdf).ok());
    // The written PDF must also have exactly one page.
    EXPECT_EQ(testing::factsOf(pdf).pages, 1);
}

std::string authorOf(const std::string& pdf)
{
    // Runs pdfinfo and takes the text after "Author:" and its spaces up to the line end. Without
    // such a line the result is empty.
    const std::string info = runCommand("pdfinfo", {pdf}).output;
    std::smatch match;
    return std::regex_search(info, match, std::regex("(^|\n)Author: +([^\n]*)")) ? match[2].str() : std::string();
}

TEST(NamesPublishersAuthorOnCorpus, WherePublishersPdfNamesOne)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpusFolder("publisher/documents"))) {
        const std::string name = entry.path().stem().string();
        const std::string expected = authorOf(corpusFolder("publisher/reference/" + name + ".pdf"));
        // Documents whose reference PDF names no author are skipped. The count check at the end
        // fails the test if none were compared, so a corpus without authors cannot pass silently.
        if (expected.empty())
            continue;
        const auto document = readPublisherDocument(entry.path().string());
        ASSERT_TRUE(document.ok()) << document.error().description;
        // Each output is named after its document's stem, and all outputs share one temporary
        // folder.
        const std::string pdf = folder.filePath(QString::fromStdString(name + ".pdf")).toStdString();
        ASSERT_TRUE(writePdf(document.value(), pdf).ok()) << name;
        EXPECT_EQ(authorOf(pdf), expected) << name;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

struct LanguageOfCorpusDocument {
    const char* name;
    const char* language;
};

class MainLanguageOnCorpus : public ::testing::TestWithParam<LanguageOfCorpusDocument> { };

TEST_P(MainLanguageOnCorpus, IsTheLanguageOfMostText)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = readPublisherDocument(corpusFolder("publisher/documents/" + std::string(GetParam().name) + ".pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    // The expected language must match both mainLanguageOf on the read document and the language
    // stored in its properties.
    EXPECT_EQ(mainLanguageOf(document.value()), GetParam().language);
    EXPECT_EQ(document.value().properties().language, GetParam().language);
}

// The languages Publisher's own PDFs name, but for two documents where it
// names one that little or none of the text is in (en-AU for 38 of 1,287
// characters; en-GB for text all in en-US).
INSTANTIATE_TEST_SUITE_P(
    PublisherPairs, MainLanguageOnCorpus,
    ::testing::Values(LanguageOfCorpusDocument{"adoo-triptico", "es-MX"}, LanguageOfCorpusDocument{"cprog-booklet", "en-IN"},
                      LanguageOfCorpusDocument{"dataa-poster", "en-GB"}, LanguageOfCorpusDocument{"hackpsu-brochure", "en-US"},
                      LanguageOfCorpusDocument{"it-sac-brochure", "en-US"}, LanguageOfCorpusDocument{"matlab-poster", "en-GB"},
                      LanguageOfCorpusDocument{"mocap-poster-fr", "fr-FR"}, LanguageOfCorpusDocument{"pcp-vns-poster", "de-AT"},
                      LanguageOfCorpusDocument{"samplegan-poster", "en-US"}, LanguageOfCorpusDocument{"thegamma-poster-a0", "en-US"},
                      LanguageOfCorpusDocument{"uob-digital-citizenship-newsletter", "en-GB"}),
    [](const auto& info) {
        std::string name;
        for (const char character : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        return name;
    });

} // namespace
} // namespace zentrope::render
