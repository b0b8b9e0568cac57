// Round trips of text set in the fonts Publisher documents name: a line in
// each font name, converted as the program converts it, must take the width
// the original face gives it (the sum of its recorded advance widths) within
// 1%, set in the stand-in the table names, so lines break where Publisher
// broke them. Twins take that width by themselves; the other faces are set
// in a copy of their stand-in that advances by the recorded widths.
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include "render/fonts/font_data.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
using TextRun = zentrope::mkpub::Run;

constexpr double sizePoints = 24;

struct WidthCase {
    const char* name;
    const char* font;
    bool bold;
    // Characters whose original widths are recorded, on one line.
    const char* text;
    // The stand-in's name as the PDF embeds it.
    const char* embeddedFont;
};

const WidthCase widthCases[] = {
    {"CenturyGothic", "Century Gothic", false, "the public garden is open", "URWGothic-Book"},
    {"CenturyGothicBold", "Century Gothic", true, "a quiet meeting place", "URWGothic-Demi"},
    {"FranklinGothicBook", "Franklin Gothic Book", false, "About the nearer cloud", "PTSans-Regular"},
    {"FranklinGothicDemi", "Franklin Gothic Demi", false, "Other Holy Troll 2019", "PTSans-Bold"},
    {"FranklinGothicMedium", "Franklin Gothic Medium", false, "a clean white gallery", "Roboto-Medium"},
    {"FranklinGothicHeavy", "Franklin Gothic Heavy", false, "Rich food and music", "Roboto-Black"},
    {"Georgia", "Georgia", false, "Open the window for light", "NotoSerif"},
    {"Cambria", "Cambria", false, "Start cards", "Caladea"},
    {"ComicSans", "Comic Sans MS", false, "Welcome to the show", "ComicNeue"},
    {"Centaur", "Centaur", false, "Music and poets", "EBGaramond"},
    {"Pristina", "Pristina", false, "Lost fairy islands", "Z003"},
    {"ArialBlack", "Arial Black", false, "TOP DEAL", "LiberationSans-Bold"},
};

void PrintTo(const WidthCase& widthCase, std::ostream* stream)
{
    *stream << widthCase.name;
}

// The width the original face gives text at sizePoints, in points.
double recordedWidthOf(const WidthCase& widthCase)
{
    double units = 0;
    for (const char* character = widthCase.text; *character; ++character) {
        const auto width = render::originalWidth(QString::fromLatin1(widthCase.font), render::styleKeyOf(widthCase.bold, false),
                                                 static_cast<char16_t>(*character));
        if (!width)
            ADD_FAILURE() << "no recorded width for '" << *character << "'";
        units += width.value_or(0);
    }
    return units / 1000 * sizePoints;
}

class FontWidthRoundTrip : public ::testing::TestWithParam<WidthCase> { };

TEST_P(FontWidthRoundTrip, LineTakesTheOriginalsWidth)
{
    const WidthCase& widthCase = GetParam();
    TextRun run{widthCase.text, widthCase.font, sizePoints, widthCase.bold};
    Document document;
    document.pages.push_back(Page{{TextBox{{0.5, 1, 7.5, 2}, {makeParagraph(run)}}}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;

    const std::vector<PlacedWord> words = wordsOf(pdf.value());
    ASSERT_FALSE(words.empty());
    double left = words.front().left, right = words.front().right;
    for (const PlacedWord& word : words) {
        EXPECT_NEAR(word.top, words.front().top, 1) << "\"" << word.text << "\" is not on the first line";
        left = std::min(left, word.left);
        right = std::max(right, word.right);
    }
    const double expected = recordedWidthOf(widthCase);
    EXPECT_NEAR(right - left, expected, 0.01 * expected);
    EXPECT_NE(fontNamesOf(pdf.value()).find(widthCase.embeddedFont), std::string::npos) << fontNamesOf(pdf.value());
}

INSTANTIATE_TEST_SUITE_P(Faces, FontWidthRoundTrip, ::testing::ValuesIn(widthCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::roundtrip
