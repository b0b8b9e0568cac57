// Fonts embedded in a document: the font inside an EOT file is found,
// de-obscured and decompressed (MicroType Express, written here by mkpub:
// every glyph comes back as it went in), damaged files (MicroType Express
// data libeot cannot undo among them) are refused with a reason, a
// decompression bomb stops at the child's memory ceiling and a slow one at
// its deadline, and a document's embedded font sets its text and goes into
// its PDF while the next document painted by the same process no longer
// sees it. The embedded font is a free one (Liberation Sans) under a family
// name of its own, so that no installed face can pass for it.
#include "render/fonts/embedded_fonts.h"
#include "render/fonts/microtype_express.h"
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"
#include "tests/support/word_documents.h"

#include "core/data_ceiling.h"
#include "mkpub/embedded_open_type.h"
#include "pubformat/byte_cursor.h"
#include "pubformat/embedded_open_type.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <chrono>
#include <sys/wait.h>

namespace zentrope::render {
namespace {

using test_support::corpusDocument;
using testing::runCommand;

using namespace std::chrono;
using pubformat::eotCompressedFlag;
using pubformat::eotObscuredFlag;

const char* const freeFontPath = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const QString embeddedFamily = QString::fromLatin1(test_support::embeddedFontFamily);
const char* const embeddedPostScriptName = test_support::embeddedFontPostScriptName;

QByteArray fileContents(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return pubformat::bytesOf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray byteArrayOf(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The free font under a family name of its own.
QByteArray renamedFreeFont()
{
    return byteArrayOf(test_support::renamedFreeFont());
}

// An EOT file (a version 1 header with empty names) around font data.
QByteArray eotOf(const QByteArray& font, quint32 flags)
{
    return byteArrayOf(mkpub::embeddedOpenTypeOf(bytesOf(font), flags));
}

// font compressed with MicroType Express, in an EOT file.
QByteArray compressedEotOf(const QByteArray& font)
{
    const Result<std::vector<std::uint8_t>> eot = mkpub::compressedEmbeddedOpenTypeOf(bytesOf(font));
    EXPECT_TRUE(eot.ok()) << eot.error().description;
    return eot.ok() ? byteArrayOf(eot.value()) : QByteArray();
}

// One page with one line of text set in fontName.
SpooledDocument documentWithLine(const char* fontName, std::vector<EmbeddedFont> fonts)
{
    SpooledDocument document;
    for (EmbeddedFont& font : fonts)
        document.addEmbeddedFont(std::move(font));
    document.startPage(8.5, 11);
    librevenge::RVNGPropertyList frame, span;
    frame.insert("svg:x", 1.0);
    frame.insert("svg:y", 1.0);
    frame.insert("svg:width", 6.0);
    frame.insert("svg:height", 1.0);
    span.insert("style:font-name", fontName);
    span.insert("fo:font-size", 24.0, librevenge::RVNG_POINT);
    for (DrawingCall call : std::initializer_list<DrawingCall>{
             {DrawingCallKind::StartTextObject, frame, {}},
             {DrawingCallKind::OpenParagraph, {}, {}},
             {DrawingCallKind::OpenSpan, span, {}},
             {DrawingCallKind::InsertText, {}, librevenge::RVNGString("Embedded words")},
             {DrawingCallKind::CloseSpan, {}, {}},
             {DrawingCallKind::CloseParagraph, {}, {}},
             {DrawingCallKind::EndTextObject, {}, {}},
         })
        document.append(std::move(call));
    return document;
}

EmbeddedFont embedded(const QByteArray& eot)
{
    return {embeddedFamily.toStdString(), "application/vnd.ms-fontobject", eot.toStdString()};
}

// The fonts pdffonts lists for the PDF written from document.
std::string fontsOfPdfOf(const SpooledDocument& document, const QTemporaryDir& folder, const char* name)
{
    const std::string pdf = folder.filePath(QString::fromLatin1(name)).toStdString();
    const Status written = writePdf(document, pdf);
    EXPECT_TRUE(written.ok()) << written.error().description;
    return runCommand("pdffonts", {pdf}).output;
}

TEST(EmbeddedOpenType, FontInsideIsFoundPlainOrObscured)
{
    const QByteArray font = renamedFreeFont();
    ASSERT_FALSE(font.isEmpty()) << freeFontPath;
    for (const quint32 flags : {0U, eotObscuredFlag}) {
        const Result<QByteArray> inside = fontInsideEmbeddedOpenType(eotOf(font, flags));
        ASSERT_TRUE(inside.ok()) << inside.error().description;
        EXPECT_EQ(inside.value(), font) << "flags " << flags;
    }
}

TEST(EmbeddedOpenType, DamagedFilesAreRefusedWithTheReason)
{
    const QByteArray font = renamedFreeFont();
    ASSERT_FALSE(font.isEmpty()) << freeFontPath;
    QByteArray badMagic = eotOf(font, 0);
    badMagic[34] = 'X';
    const std::pair<QByteArray, const char*> cases[] = {
        {eotOf(font, 0).left(2000), "cut short"},
        {badMagic, "not an Embedded OpenType"},
        // Compressed data libeot cannot undo: a font that was never
        // compressed, obscured or not, and noise behind a MicroType Express
        // header (version 3, the copy limit, then the offsets of the second
        // and third parts). On such data libeot ends its process, which is
        // why it runs in a child.
        {eotOf(font, eotCompressedFlag), "MicroType Express"},
        {eotOf(font, eotCompressedFlag | eotObscuredFlag), "MicroType Express"},
        {eotOf(QByteArray("\x03\x00\x10\x00\x00\x00\x40\x00\x00\x80", 10) + QByteArray(200, '\x5A'), eotCompressedFlag),
         "MicroType Express"},
        // A header whose second part starts past the data: libeot refuses it.
        {eotOf(QByteArray("\x03\x00\x10\x00\xFF\xFF\xFF\xFF\xFF\xFF", 10) + QByteArray(200, '\x5A'), eotCompressedFlag),
         "libeot refused its MicroType Express data"},
        {eotOf(QByteArray(4000, 'x'), 0), "no TrueType or OpenType font"},
        {QByteArray(), "not an Embedded OpenType"},
    };
    for (const auto& [eot, reason] : cases) {
        const Result<QByteArray> inside = fontInsideEmbeddedOpenType(eot);
        ASSERT_FALSE(inside.ok()) << reason;
        EXPECT_NE(inside.error().description.find(reason), std::string::npos) << inside.error().description;
    }
}

// Whether two outlines have the same points, each within a font unit (a
// composite glyph whose instructions are left out may round its components'
// offsets otherwise).
bool sameOutline(const QPainterPath& first, const QPainterPath& second)
{
    if (first.elementCount() != second.elementCount())
        return false;
    for (int index = 0; index < first.elementCount(); ++index) {
        const QPainterPath::Element a = first.elementAt(index), b = second.elementAt(index);
        if (a.type != b.type || std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1)
            return false;
    }
    return true;
}

// Every glyph of a compressed font comes back with the original's outline
// and advance: Liberation Sans holds hinting instructions, DejaVu Sans
// composite glyphs as well.
TEST(MicroTypeExpress, CompressedFontComesBackGlyphForGlyph)
{
    for (const char* path : {freeFontPath, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        const QByteArray font = fileContents(path);
        ASSERT_FALSE(font.isEmpty()) << path;
        const QByteArray eot = compressedEotOf(font);
        EXPECT_LT(eot.size(), font.size()) << path;
        const Result<QByteArray> inside = fontInsideEmbeddedOpenType(eot);
        ASSERT_TRUE(inside.ok()) << path << ": " << inside.error().description;
        const QRawFont original(font, 2048, QFont::PreferNoHinting), decompressed(inside.value(), 2048, QFont::PreferNoHinting);
        ASSERT_TRUE(decompressed.isValid()) << path;
        EXPECT_EQ(decompressed.familyName(), original.familyName());
        const auto glyphCount = qFromBigEndian<quint16>(original.fontTable("maxp").constData() + 4);
        ASSERT_EQ(qFromBigEndian<quint16>(decompressed.fontTable("maxp").constData() + 4), glyphCount) << path;
        QList<quint32> glyphs;
        for (quint32 glyph = 0; glyph < glyphCount; ++glyph)
            glyphs.append(glyph);
        EXPECT_EQ(decompressed.advancesForGlyphIndexes(glyphs), original.advancesForGlyphIndexes(glyphs)) << path;
        QList<quint32> differing;
        for (const quint32 glyph : glyphs)
            if (!sameOutline(decompressed.pathForGlyph(glyph), original.pathForGlyph(glyph)))
                differing.append(glyph);
        EXPECT_TRUE(differing.isEmpty()) << path << ": " << differing.size() << " glyphs differ, the first " << differing.value(0);
    }
}

// A few hundred bytes that unpack to 1.4 GB: the child stops at its ceiling
// (a small allowance, then the default one) well within its deadline and
// says why. A bomb that fits under the ceiling unpacks, and is refused for
// what it holds, not for its size.
TEST(MicroTypeExpress, DecompressionBombStopsAtTheChildsCeiling)
{
    if (!dataCeilingsHold)
        GTEST_SKIP() << "A sanitized build sets no memory ceiling.";
    const QByteArray bomb = byteArrayOf(mkpub::decompressionBombOf(1400ULL << 20));
    EXPECT_LT(bomb.size(), 1000);
    const std::pair<DecompressionLimits, const char*> cases[] = {
        {{seconds(10), 64LL << 20}, "needs more than 64 MB"},
        {{}, "needs more than 512 MB"},
    };
    for (const auto& [limits, reason] : cases) {
        const auto start = steady_clock::now();
        const Result<QByteArray> font = decompressedEmbeddedFont(bomb, limits);
        const auto took = steady_clock::now() - start;
        ASSERT_FALSE(font.ok()) << reason;
        EXPECT_NE(font.error().description.find(reason), std::string::npos) << font.error().description;
        EXPECT_LT(took, limits.deadline) << reason;
    }
    const Result<QByteArray> small = decompressedEmbeddedFont(byteArrayOf(mkpub::decompressionBombOf(8 << 20)));
    ASSERT_FALSE(small.ok());
    EXPECT_EQ(small.error().description.find("needs more than"), std::string::npos) << small.error().description;
}

// A child still decompressing at its deadline is killed and reaped, and
// the reason names the deadline. Unpacked whole, the data takes about a
// second.
TEST(MicroTypeExpress, ChildPastItsDeadlineIsStopped)
{
    const QByteArray slow = byteArrayOf(mkpub::slowDecompressionOf(16'000'000));
    const auto start = steady_clock::now();
    const Result<QByteArray> font = decompressedEmbeddedFont(slow, {milliseconds(20)});
    const auto took = steady_clock::now() - start;
    ASSERT_FALSE(font.ok());
    EXPECT_NE(font.error().description.find("took longer than 20 ms"), std::string::npos) << font.error().description;
    EXPECT_LT(took, milliseconds(500));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a decompressing child is left";
}

// A document as Publisher saves it with its font compressed, written by
// mkpub and read back: its text is set in the font and the PDF embeds it.
// With a decompression bomb in the font's place the document still
// converts, its text in another face, within the child's deadline.
TEST(DocumentFonts, CompressedFontInADocumentSetsItsText)
{
    const QByteArray font = renamedFreeFont();
    ASSERT_FALSE(font.isEmpty()) << freeFontPath;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        QByteArray eot;
        bool embeds;
    };
    std::vector<Case> cases{{"compressed", compressedEotOf(font), true}};
    if (dataCeilingsHold)
        cases.push_back({"bomb", byteArrayOf(mkpub::decompressionBombOf(1400ULL << 20)), false});
    for (const auto& [name, eot, embeds] : cases) {
        const std::string path = test_support::writeEmbeddedFontDocument(folder.filePath(QString::fromLatin1(name) + ".pub").toStdString(),
                                                                         "Embedded words", {eot.begin(), eot.end()});
        const auto document = readPublisherDocument(path);
        ASSERT_TRUE(document.ok()) << document.error().description;
        ASSERT_EQ(document.value().embeddedFonts().size(), 1U) << name;
        const auto start = steady_clock::now();
        const std::string fonts = fontsOfPdfOf(document.value(), folder, (std::string(name) + ".pdf").c_str());
        EXPECT_LT(steady_clock::now() - start, DecompressionLimits{}.deadline) << name;
        const auto line = fonts.find(embeddedPostScriptName);
        EXPECT_EQ(line != std::string::npos, embeds) << name << "\n" << fonts;
        if (embeds) {
            EXPECT_NE(fonts.substr(line, fonts.find('\n', line) - line).find(" yes "), std::string::npos) << fonts;
        }
        const std::string text = runCommand("pdftotext", {folder.filePath(QString::fromLatin1(name) + ".pdf").toStdString(), "-"}).output;
        EXPECT_NE(text.find("Embedded words"), std::string::npos) << name << ": " << text;
    }
}

TEST(DocumentFonts, EmbeddedFontSetsItsDocumentAndIsGoneForTheNext)
{
    const QByteArray font = renamedFreeFont();
    ASSERT_FALSE(font.isEmpty()) << freeFontPath;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string embedding
        = fontsOfPdfOf(documentWithLine("Zentrope Embedded Sans", {embedded(eotOf(font, eotObscuredFlag))}), folder, "first.pdf");
    EXPECT_NE(embedding.find(embeddedPostScriptName), std::string::npos) << embedding;
    EXPECT_FALSE(embeddedFamilyFor(embeddedFamily));

    const std::string next = fontsOfPdfOf(documentWithLine("Zentrope Embedded Sans", {}), folder, "next.pdf");
    EXPECT_EQ(next.find(embeddedPostScriptName), std::string::npos) << next;
}

TEST(DocumentFonts, DamagedEmbeddedFontLeavesTheTableToSetTheText)
{
    const QByteArray font = renamedFreeFont();
    ASSERT_FALSE(font.isEmpty()) << freeFontPath;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray cutShort = eotOf(font, eotObscuredFlag);
    cutShort.truncate(cutShort.size() / 2);
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut short", cutShort},
        {"damaged compressed data", eotOf(font, eotCompressedFlag | eotObscuredFlag)},
    };
    for (const auto& [name, damaged] : cases) {
        const std::string fonts
            = fontsOfPdfOf(documentWithLine("Century Gothic", {{"Century Gothic", "application/vnd.ms-fontobject", damaged.toStdString()}}),
                           folder, "damaged.pdf");
        EXPECT_NE(fonts.find("URWGothic-Book"), std::string::npos) << name << "\n" << fonts;
    }
}

// Publisher's own embedding: Times New Roman inside the document, XOR-obscured.
TEST(DocumentFontsOnCorpus, PublishersEmbeddedTimesNewRomanIsTheFontOfItsText)
{
    ZENTROPE_SKIP_WITHOUT_CORPUS();
    const auto document = readPublisherDocument(corpusDocument("12.0/fonts.pub"));
    ASSERT_TRUE(document.ok()) << document.error().description;
    ASSERT_FALSE(document.value().embeddedFonts().empty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fonts = fontsOfPdfOf(document.value(), folder, "fonts.pdf");
    EXPECT_NE(fonts.find("TimesNewRoman"), std::string::npos) << fonts;
}

} // namespace
} // namespace zentrope::render
