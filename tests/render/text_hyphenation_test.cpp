// Hyphenation points from the installed dictionaries, whatever character set
// a dictionary is written in (German's patterns are ISO8859-1, the others
// UTF-8), with two letters at least on either side. A word marked with '-'
// shows where its soft hyphens must fall.
#include "render/text_hyphenation.h"

#include <gtest/gtest.h>

#include <QFile>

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

} // namespace
} // namespace zentrope::render
