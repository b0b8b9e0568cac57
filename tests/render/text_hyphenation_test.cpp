// Hyphenation points from the installed dictionaries, whatever character set
// a dictionary is written in (German's patterns are ISO8859-1, the others
// UTF-8), with two letters at least on either side; and the hyphenation
// zone's say over a line that ends at one of them. A word marked with '-'
// shows where its soft hyphens must fall.
#include "render/text/text_hyphenation.h"
#include "tests/render/text_measure.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QTextLayout>

namespace zentrope::render {
namespace {

struct PointsCase {
    const char* name;
    const char* dictionary; // the file whose patterns the case needs
    const char* language;
    const char* country;
    const char* marked;
};

const PointsCase pointsCases[] = {
    {"EnglishAscii", "hyph_en_US.dic", "en", "US", "hy-phen-ation"},
    // The English patterns ask three letters after a break; Publisher leaves two.
    {"EnglishTwoLettersAtTheEnd", "hyph_en_US.dic", "en", "US", "rec-om-mend-ed"},
    {"SpanishAccentInUtf8", "hyph_es_ES.dic", "es", "ES", "vehícu-los"},
    {"SpanishAccentBeforeAPoint", "hyph_es_ES.dic", "es", "ES", "pú-bli-co"},
    {"GermanUmlautInLatin1", "hyph_de_DE.dic", "de", "DE", "Prü-fungs-er-geb-nis-se"},
    {"GermanUmlautBesideAPoint", "hyph_de_DE.dic", "de", "DE", "Bü-cher-re-gal"},
};

class HyphenationPoints : public ::testing::TestWithParam<PointsCase> { };

TEST_P(HyphenationPoints, FallWhereTheDictionarySays)
{
    const PointsCase& testCase = GetParam();
    if (!QFile::exists(QString("/usr/share/hyphen/") + testCase.dictionary))
        GTEST_SKIP() << testCase.dictionary << " is not installed (a hyphen-* package of scripts/debian-packages.txt)";
    const QString expected = QString::fromUtf8(testCase.marked);
    QString word = expected;
    word.remove('-');
    QString shown = withHyphenationPoints(word, testCase.language, testCase.country);
    shown.replace(QChar(QChar::SoftHyphen), '-');
    EXPECT_EQ(shown.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, HyphenationPoints, ::testing::ValuesIn(pointsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The word after a joining hyphen or dash breaks only there; the word before
// it, and a word standing alone, take their points.
TEST(HyphenationPoints, WordAfterAJoiningHyphenBreaksOnlyThere)
{
    if (!QFile::exists(QStringLiteral("/usr/share/hyphen/hyph_en_US.dic")))
        GTEST_SKIP() << "hyph_en_US.dic is not installed (a hyphen-* package of scripts/debian-packages.txt)";
    const QString text = QString::fromUtf8("comma-separated socio\u2013economic hyphenation");
    QString shown = withHyphenationPoints(text, QStringLiteral("en"), QStringLiteral("US"));
    shown.replace(QChar(QChar::SoftHyphen), '|');
    EXPECT_EQ(shown.toStdString(), QString::fromUtf8("com|ma-separated so|cio\u2013economic hy|phen|ation").toStdString());
}

// A line that Qt ends at a hyphenation point inside "considerations": with a
// zone wider than the room the word would leave, the line is laid out again
// to end before the word, whatever comes before it on the line (a tab, which
// Qt counts as several glyphs) and however it is aligned; with a zone
// narrower than that room, the word stays broken.
struct ZoneCase {
    const char* name;
    const char* before;
    Qt::Alignment alignment;
};

const ZoneCase zoneCases[] = {
    {"Words", "Some words ", Qt::AlignLeft},
    {"AfterATab", "Some\twords ", Qt::AlignLeft},
    {"Justified", "Some words ", Qt::AlignJustify},
};

class HyphenationZone : public ::testing::TestWithParam<ZoneCase> { };

TEST_P(HyphenationZone, MovesTheWordWholeOnlyWhenItLeavesNoMoreThanTheZone)
{
    const QChar soft(QChar::SoftHyphen);
    const QString before = QString::fromUtf8(GetParam().before);
    const QString text = before + QString("con%1sid%1er%1a%1tions and more words after them").arg(soft);
    const int wordStart = static_cast<int>(before.size());
    const int breakAfter = wordStart + static_cast<int>(QString("con%1sid%1").arg(soft).size());
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    QTextOption option(GetParam().alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // The width that holds "...consid-" and no more: the text up to the
    // point, unbroken, and a hyphen.
    const double width = testing::unwrappedWidth(text.left(breakAfter - 1) + '-', font) + 1;

    for (const bool wideZone : {true, false}) {
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        ASSERT_EQ(line.textStart() + line.textLength(), breakAfter) << "Qt did not break at the point";
        // The room the line leaves after its last whole word, its space not counted.
        const double room = width - testing::unwrappedWidth(before.trimmed(), font);
        keepToHyphenationZone(line, text, width, wideZone ? room + 1 : room - 1);
        EXPECT_EQ(line.textStart() + line.textLength(), wideZone ? wordStart : breakAfter) << (wideZone ? "wide zone" : "narrow zone");
        EXPECT_LE(line.naturalTextWidth(), width);
        layout.endLayout();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HyphenationZone, ::testing::ValuesIn(zoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
