// Fonts embedded in a document: the font inside an EOT file is found and
// de-obscured, damaged files (MicroType Express data libeot cannot undo
// among them) are refused with a reason, and a document's
// embedded font sets its text and goes into its PDF while the next document
// painted by the same process no longer sees it. The embedded font is a free
// one (Liberation Sans) under a family name of its own, so that no
// installed face can pass for it.
#include "render/fonts/embedded_fonts.h"
#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"
#include "tests/render/test_support.h"
#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace zentrope::render {
namespace {

using test_support::corpusDocument;
using testing::runCommand;

const char* const freeFontPath = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const QString embeddedFamily = QStringLiteral("Zentrope Embedded Sans");
const char* const embeddedPostScriptName = "ZentropeEmbeddedSans";

constexpr quint32 compressedFlag = 0x00000004;
constexpr quint32 obscuredFlag = 0x10000000;

QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A name table naming the font's family, style, full name and PostScript
// name (Windows Unicode records).
QByteArray nameTable(const QString& family, const QString& postScriptName)
{
    const std::pair<quint16, QString> names[] = {{1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postScriptName}};
    QByteArray records, strings;
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar character : text)
            utf16 += bigEndian16(character.unicode());
        records += bigEndian16(3) + bigEndian16(1) + bigEndian16(0x409) + bigEndian16(id) + bigEndian16(static_cast<quint16>(utf16.size()))
            + bigEndian16(static_cast<quint16>(strings.size()));
        strings += utf16;
    }
    const quint16 count = std::size(names);
    return bigEndian16(0) + bigEndian16(count) + bigEndian16(static_cast<quint16>(6 + 12 * count)) + records + strings;
}

// The free font with its name table replaced (appended at the end; the
// table directory points to it).
QByteArray renamedFreeFont()
{
    QFile file(QString::fromLatin1(freeFontPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = file.readAll();
    const quint16 tableCount = qFromBigEndian<quint16>(font.constData() + 4);
    QByteArray table = nameTable(embeddedFamily, QString::fromLatin1(embeddedPostScriptName));
    while (font.size() % 4)
        font += '\0';
    for (quint16 index = 0; index < tableCount; ++index) {
        char* entry = font.data() + 12 + 16 * index;
        if (QByteArray(entry, 4) == "name") {
            qToBigEndian(static_cast<quint32>(font.size()), entry + 8);
            qToBigEndian(static_cast<quint32>(table.size()), entry + 12);
        }
    }
    return font + table;
}

// An EOT file (a version 1 header with empty names: the fixed fields, then
// the four name sizes with their paddings) around font.
QByteArray eotOf(const QByteArray& font, quint32 flags)
{
    QByteArray header(96, '\0');
    qToLittleEndian(static_cast<quint32>(header.size() + font.size()), header.data());
    qToLittleEndian(static_cast<quint32>(font.size()), header.data() + 4);
    qToLittleEndian(static_cast<quint32>(0x00010000), header.data() + 8);
    qToLittleEndian(flags, header.data() + 12);
    qToLittleEndian(static_cast<quint16>(0x504C), header.data() + 34);
    QByteArray data = font;
    if (flags & obscuredFlag)
        for (char& byte : data)
            byte = static_cast<char>(byte ^ 0x50);
    return header + data;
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
    for (const quint32 flags : {0U, obscuredFlag}) {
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
        {eotOf(font, compressedFlag), "MicroType Express"},
        {eotOf(font, compressedFlag | obscuredFlag), "MicroType Express"},
        {eotOf(QByteArray("\x03\x00\x10\x00\x00\x00\x40\x00\x00\x80", 10) + QByteArray(200, '\x5A'), compressedFlag), "MicroType Express"},
        // A header whose second part starts past the data: libeot refuses it.
        {eotOf(QByteArray("\x03\x00\x10\x00\xFF\xFF\xFF\xFF\xFF\xFF", 10) + QByteArray(200, '\x5A'), compressedFlag),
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

TEST(DocumentFonts, EmbeddedFontSetsItsDocumentAndIsGoneForTheNext)
{
    const QByteArray font = renamedFreeFont();
    ASSERT_FALSE(font.isEmpty()) << freeFontPath;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string embedding
        = fontsOfPdfOf(documentWithLine("Zentrope Embedded Sans", {embedded(eotOf(font, obscuredFlag))}), folder, "first.pdf");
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
    QByteArray cutShort = eotOf(font, obscuredFlag);
    cutShort.truncate(cutShort.size() / 2);
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut short", cutShort},
        {"damaged compressed data", eotOf(font, compressedFlag | obscuredFlag)},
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
