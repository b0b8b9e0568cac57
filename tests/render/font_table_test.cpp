// The font substitution table: every stand-in it names is the face this
// machine sets the text in, and a twin's advance widths for printable ASCII
// are the original's recorded widths.
#include "render/fonts/font_data.h"
#include "render/fonts/standin_choice.h"
#include "render/fonts/width_fitting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>

namespace zentrope::render {
namespace {

// A twin may differ from the original by rounding in either font's units.
constexpr double twinTolerance = 1.0; // 1/1000 em

QFont standInFor(const FontSubstitute& substitute, bool bold, bool italic)
{
    QFont font(substitute.originalName);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    applySubstitute(font, substitute.originalName);
    font.setPixelSize(1000);
    return font;
}

TEST(FontTable, EveryStandInIsTheFaceTextIsSetIn)
{
    ASSERT_FALSE(substituteTable().empty());
    for (const FontSubstitute& substitute : substituteTable()) {
        const QFontInfo info(standInFor(substitute, false, false));
        EXPECT_EQ(info.family().section(QLatin1String(" ["), 0, 0), substitute.family)
            << substitute.originalName.toStdString() << " (" << substitute.package.toStdString() << ")";
    }
    EXPECT_TRUE(takeLackedFaces().empty());
}

TEST(FontTable, FindsNamesWhateverTheirCase)
{
    const FontSubstitute* substitute = substituteFor(QStringLiteral(" century gothic "));
    ASSERT_NE(substitute, nullptr);
    EXPECT_EQ(substitute->originalName, QStringLiteral("Century Gothic"));
    EXPECT_EQ(substituteFor(QStringLiteral("No Such Face")), nullptr);
}

TEST(FontTable, NameOutsideTheTableIsLeftToFontconfig)
{
    QFont font(QStringLiteral("No Such Face"));
    applySubstitute(font, font.family());
    EXPECT_EQ(font.family(), QStringLiteral("No Such Face"));
    EXPECT_DOUBLE_EQ(widthFitOf(font, font.family(), false, false, u"text"), 1.0);
}

TEST(FontTable, TwinsHaveTheOriginalsAdvanceWidths)
{
    int compared = 0;
    for (const FontSubstitute& substitute : substituteTable()) {
        if (substitute.kind != SubstituteKind::Twin)
            continue;
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                const QFontMetricsF metrics(standInFor(substitute, bold, italic));
                for (char16_t character = 32; character <= 126; ++character) {
                    const auto recorded = originalWidth(substitute.originalName, styleKeyOf(bold, italic), character);
                    if (!recorded)
                        continue;
                    EXPECT_NEAR(metrics.horizontalAdvance(QChar(character)), *recorded, twinTolerance)
                        << substitute.originalName.toStdString() << " " << styleKeyOf(bold, italic).toStdString() << " '"
                        << static_cast<char>(character) << "'";
                    ++compared;
                }
            }
    }
    // Arial, Calibri, Times New Roman and Century Gothic alone have hundreds.
    EXPECT_GT(compared, 500);
}

// A fitted run takes the room its recorded widths give it: each face's text
// is every letter and space recorded for it, in alphabetical order.
TEST(FontTable, FittedRunTakesTheRecordedWidth)
{
    for (const char* face : {"Comic Sans MS", "Franklin Gothic Book", "Tw Cen MT", "Verdana", "Bradley Hand ITC", "Calibri Light"}) {
        const FontSubstitute* substitute = substituteFor(QString::fromLatin1(face));
        ASSERT_NE(substitute, nullptr) << face;
        ASSERT_EQ(substitute->kind, SubstituteKind::Fitted) << face;
        QFont font = standInFor(*substitute, false, false);
        font.setKerning(false);
        QString text;
        double recorded = 0;
        for (const char16_t character : u" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            if (const auto width = originalWidth(substitute->originalName, QStringLiteral("Regular"), character)) {
                text += QChar(character);
                recorded += *width;
            }
        ASSERT_GE(text.size(), 20) << face;
        const double fit = widthFitOf(font, substitute->originalName, false, false, text);
        EXPECT_NEAR(QFontMetricsF(font).horizontalAdvance(text) * fit, recorded, 0.001 * recorded) << face;
        scaleHorizontally(font, fit);
        EXPECT_NEAR(QFontMetricsF(font).horizontalAdvance(text), recorded, 0.01 * recorded) << face;
    }
}

// A fitted face advances each recorded character by its own recorded width,
// whatever its neighbours (a run's one scale cannot: the stand-in's letters
// are not in the original's proportions), and a character without one by
// the stand-in's advance at the face's scale.
TEST(FontTable, FittedFaceAdvancesEachCharacterByItsRecordedWidth)
{
    for (const char* face : {"Franklin Gothic Book", "Verdana", "Tw Cen MT", "Georgia"}) {
        SCOPED_TRACE(face);
        const FontSubstitute* substitute = substituteFor(QString::fromLatin1(face));
        ASSERT_NE(substitute, nullptr);
        const QFont standIn = standInFor(*substitute, false, false);
        const std::optional<FittedFace> fitted = fittedFaceFor(standIn, substitute->originalName, false, false);
        ASSERT_TRUE(fitted.has_value());
        QFont font(standIn);
        font.setFamilies({fitted->family});
        font.setKerning(false);
        scaleHorizontally(font, fitted->scale);
        ASSERT_EQ(QFontInfo(font).family(), fitted->family);
        const QFontMetricsF metrics(font);
        int recordedCount = 0;
        for (char16_t character = firstPrintable; character <= lastPrintable; ++character) {
            const QString text(QChar{character});
            if (const auto width = originalWidth(substitute->originalName, QStringLiteral("Regular"), character)) {
                EXPECT_NEAR(metrics.horizontalAdvance(text), *width, 0.002 * *width + 0.5) << text.toStdString();
                ++recordedCount;
            } else {
                QFont plain(standIn);
                plain.setKerning(false);
                EXPECT_NEAR(metrics.horizontalAdvance(text), QFontMetricsF(plain).horizontalAdvance(text) * fitted->scale, 1.0)
                    << text.toStdString();
            }
        }
        EXPECT_GE(recordedCount, 40);
    }
}

// A style the original face lacks is drawn from the nearest style it has,
// bold given up before italic; other faces keep the style asked for.
TEST(FontTable, MissingStylesAreDrawnFromTheNearestStyle)
{
    struct Case {
        const char* face;
        bool bold, italic;
        const char* drawn;
    };
    for (const Case& c : {Case{"Bradley Hand ITC", true, true, "Regular"}, Case{"bradley hand itc", true, false, "Regular"},
                          Case{"Franklin Gothic Book", true, true, "Italic"}, Case{"Franklin Gothic Book", true, false, "Regular"},
                          Case{"Franklin Gothic Book", false, true, "Italic"}, Case{"Georgia", true, false, "Bold"},
                          Case{"No Such Face", true, true, "BoldItalic"}})
        EXPECT_EQ(drawnStyleKeyOf(QString::fromLatin1(c.face), c.bold, c.italic), QString::fromLatin1(c.drawn))
            << c.face << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
}

// A bold run in a face without a bold advances by the regular's widths,
// though its stand-in has a bold of its own.
TEST(FontTable, FittedFaceOfAMissingStyleTakesTheRegularsWidths)
{
    const FontSubstitute* substitute = substituteFor(QStringLiteral("Franklin Gothic Book"));
    ASSERT_NE(substitute, nullptr);
    QFont font = standInFor(*substitute, true, false);
    const std::optional<FittedFace> fitted = fittedFaceFor(font, substitute->originalName, true, false);
    ASSERT_TRUE(fitted.has_value());
    font.setFamilies({fitted->family});
    font.setKerning(false);
    scaleHorizontally(font, fitted->scale);
    const QString text = QStringLiteral("About the nearer cloud");
    double recorded = 0;
    for (const QChar character : text)
        recorded += originalWidth(substitute->originalName, QStringLiteral("Regular"), character.unicode()).value_or(0);
    EXPECT_NEAR(QFontMetricsF(font).horizontalAdvance(text), recorded, 0.005 * recorded);
}

// A fitted face is a copy of the stand-in's face: runs of other sizes,
// lines or spacing share it, and it is added to the font database once
// (each addition drops every font engine made so far).
TEST(FontTable, FittedFaceIsMadeOncePerFaceWhateverTheSize)
{
    QFile probeFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!probeFile.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no DejaVu Sans on this machine";
    const QByteArray probe = probeFile.readAll();
    // The database hands out the first free number: a probe added and
    // removed again gets the same number unless a font came in between.
    const auto nextFontNumber = [&probe] {
        const int id = QFontDatabase::addApplicationFontFromData(probe);
        QFontDatabase::removeApplicationFont(id);
        return id;
    };
    const FontSubstitute* substitute = substituteFor(QStringLiteral("Franklin Gothic Book"));
    ASSERT_NE(substitute, nullptr);
    QFont font = standInFor(*substitute, false, true);
    font.setPointSizeF(9);
    const std::optional<FittedFace> first = fittedFaceFor(font, substitute->originalName, false, true);
    ASSERT_TRUE(first.has_value());
    const int numberBefore = nextFontNumber();
    ASSERT_GE(numberBefore, 0);
    for (const double points : {7.5, 11.0, 36.0}) {
        QFont other(font);
        other.setPointSizeF(points);
        other.setUnderline(points > 10);
        other.setLetterSpacing(QFont::PercentageSpacing, 104);
        const std::optional<FittedFace> again = fittedFaceFor(other, substitute->originalName, false, true);
        ASSERT_TRUE(again.has_value()) << points;
        EXPECT_EQ(again->family, first->family) << points;
        EXPECT_DOUBLE_EQ(again->scale, first->scale) << points;
    }
    EXPECT_EQ(nextFontNumber(), numberBefore) << "a copy was added for another size";
}

// A name the table does not hold, or a twin, has no fitted face: its text
// is set in its own face's advances.
TEST(FontTable, OnlyFittedStandInsHaveFittedFaces)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(1000);
    EXPECT_FALSE(fittedFaceFor(font, QStringLiteral("No Such Face"), false, false).has_value());
    const FontSubstitute* arial = substituteFor(QStringLiteral("Arial"));
    ASSERT_NE(arial, nullptr);
    ASSERT_EQ(arial->kind, SubstituteKind::Twin);
    EXPECT_FALSE(fittedFaceFor(standInFor(*arial, false, false), QStringLiteral("Arial"), false, false).has_value());
}

// The measures Publisher sets lines with: a face whose OS/2 table is of
// version 2 or later by that table's typographic values, an older one by its
// horizontal header's; the first baseline by the typographic ascender and
// line gap in both. A style not recorded takes the regular style's.
struct MeasuresCase {
    const char* face;
    const char* style;
    double ascender, descender, lineGap, firstBaseline; // in units of a 2048-unit em
};

void PrintTo(const MeasuresCase& c, std::ostream* stream)
{
    *stream << c.face << ' ' << c.style;
}

class OriginalMeasures : public ::testing::TestWithParam<MeasuresCase> { };

TEST_P(OriginalMeasures, FollowTheFacesTableVersion)
{
    const MeasuresCase& c = GetParam();
    const std::optional<VerticalMeasures> measures = originalVerticalMeasures(QString::fromLatin1(c.face), QString::fromLatin1(c.style));
    ASSERT_TRUE(measures.has_value());
    EXPECT_NEAR(measures->ascender * 2048, c.ascender, 0.01);
    EXPECT_NEAR(measures->descender * 2048, c.descender, 0.01);
    EXPECT_NEAR(measures->lineGap * 2048, c.lineGap, 0.01);
    EXPECT_NEAR(measures->firstBaseline * 2048, c.firstBaseline, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Faces, OriginalMeasures,
                         ::testing::Values(MeasuresCase{"Georgia", "Regular", 1549, -444, 198, 1549 + 198},
                                           MeasuresCase{"century gothic", "Regular", 2060, -451, 0, 1536 + 229},
                                           MeasuresCase{"Times New Roman", "Bold", 1387, -442, 307, 1387 + 307},
                                           MeasuresCase{"Garamond", "BoldItalic", 1765, -539, 0, 1339 + 313},
                                           MeasuresCase{"Tw Cen MT", "Regular", 1753, -477, 0, 1413 + 391},
                                           MeasuresCase{"Verdana", "Bold", 1566, -423, 202, 1566 + 202}));

// A document of the older layout sets every face's lines, and its boxes'
// first baselines, by the horizontal header, whatever its OS/2 table.
TEST(FontTable, OlderLayoutSetsLinesByTheHorizontalHeader)
{
    for (const MeasuresCase& c :
         {MeasuresCase{"Times New Roman", "Regular", 1825, -443, 87, 1825 + 87}, MeasuresCase{"Verdana", "Bold", 2059, -430, 0, 2059},
          MeasuresCase{"Century Gothic", "Regular", 2060, -451, 0, 2060}}) {
        SCOPED_TRACE(c.face);
        const std::optional<VerticalMeasures> measures
            = originalVerticalMeasures(QString::fromLatin1(c.face), QString::fromLatin1(c.style), LineMeasures::HorizontalHeader);
        ASSERT_TRUE(measures.has_value());
        EXPECT_NEAR(measures->ascender * 2048, c.ascender, 0.01);
        EXPECT_NEAR(measures->descender * 2048, c.descender, 0.01);
        EXPECT_NEAR(measures->lineGap * 2048, c.lineGap, 0.01);
        EXPECT_NEAR(measures->firstBaseline * 2048, c.firstBaseline, 0.01);
    }
}

// A symbol font's code, or its private-use form, shows the character the
// table gives; other fonts' codes and codes the table leaves out show none.
struct SymbolCase {
    const char* font;
    char32_t code;
    std::optional<char32_t> shown;
};

TEST(FontTable, SymbolFontCodesShowTheirUnicodeCharacters)
{
    const SymbolCase cases[] = {
        {"Symbol", 0xB7, U'\u2022'},      {"symbol ", 0xF0B7, U'\u2022'},   {"Symbol", 0x61, U'\u03B1'},
        {"Symbol", 0xDE, U'\u21D2'},      {"Webdings", 0xF034, U'\u23F5'},  {"Webdings", 0x33, U'\u23F4'},
        {"Wingdings", 0xF0A7, U'\u25AA'}, {"Wingdings", 0x6C, U'\u25CF'},   {"Arial", 0xB7, std::nullopt},
        {"Symbol", 0xF1B7, std::nullopt}, {"Symbol", 0x2022, std::nullopt}, {"Wingdings", 0x20, std::nullopt},
    };
    for (const SymbolCase& c : cases)
        EXPECT_EQ(symbolCharacterOf(QString::fromLatin1(c.font), c.code), c.shown) << c.font << " " << std::hex << std::uint32_t(c.code);
}

TEST(FontTable, FaceWithoutRecordedMeasuresHasNone)
{
    EXPECT_FALSE(originalVerticalMeasures(QStringLiteral("No Such Face"), QStringLiteral("Regular")).has_value());
}

} // namespace
} // namespace zentrope::render
