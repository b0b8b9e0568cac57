// Round trips of text: each case writes a text box with a plain reference
// paragraph and one styled word, converts it to a PDF as the program does,
// and checks the word comes back with its font (pdffonts), its size (its box
// against the reference's), its colour and underline (the rendered page)
// and its alignment (where its box sits in the text box).
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
// Spelled out, because gtest's Test has a member named Run.
using TextRun = zentrope::mkpub::Run;

constexpr Color white{255, 255, 255};
constexpr Box textBox{1, 1, 6.5, 3}; // inches
constexpr double referenceSize = 12;
// libmspub gives a text box without margins of its own 0.04 inch on each side.
constexpr double textInset = 0.04;
constexpr double lineLeft = (textBox.left + textInset) * 72; // points
constexpr double lineRight = (textBox.left + textBox.width - textInset) * 72;

struct TextCase {
    const char* name;
    TextRun run; // one word
    Alignment alignment;
    std::vector<std::string> fontNames; // every font of the PDF, without subset tags
    bool underlined;
};

TextRun styled(const char* word, std::string font, double size, bool bold, bool italic, bool underline, Color colour)
{
    return TextRun{word, std::move(font), size, bold, italic, underline, colour};
}

const TextCase textCases[] = {
    {"Plain", styled("Plain", "Arial", 28, false, false, false, {}), Alignment::Left, {"LiberationSans"}, false},
    {"Bold", styled("Bold", "Arial", 28, true, false, false, {}), Alignment::Left, {"LiberationSans", "LiberationSans-Bold"}, false},
    {"Italic", styled("Italic", "Arial", 28, false, true, false, {}), Alignment::Left, {"LiberationSans", "LiberationSans-Italic"}, false},
    {"BoldItalic",
     styled("Both", "Arial", 28, true, true, false, {}),
     Alignment::Left,
     {"LiberationSans", "LiberationSans-BoldItalic"},
     false},
    {"Underline", styled("Underlined", "Arial", 28, false, false, true, {}), Alignment::Left, {"LiberationSans"}, true},
    {"Colour",
     styled("Crimson", "Arial", 28, true, false, false, {0xC8, 0x10, 0x2E}),
     Alignment::Left,
     {"LiberationSans", "LiberationSans-Bold"},
     false},
    {"ColouredUnderline", styled("Teal", "Arial", 28, false, false, true, {0x00, 0x80, 0x80}), Alignment::Left, {"LiberationSans"}, true},
    {"SerifFont",
     styled("Serif", "Liberation Serif", 28, false, false, false, {}),
     Alignment::Left,
     {"LiberationSans", "LiberationSerif"},
     false},
    {"LargeSize", styled("Large", "Arial", 48, false, false, false, {}), Alignment::Left, {"LiberationSans"}, false},
    {"Centred", styled("Centred", "Arial", 28, false, false, false, {}), Alignment::Center, {"LiberationSans"}, false},
    {"Right", styled("Right", "Arial", 28, false, false, false, {}), Alignment::Right, {"LiberationSans"}, false},
};

Document documentOf(const TextCase& textCase)
{
    Document document;
    const TextRun reference{"Reference", "Arial", referenceSize};
    document.pages.push_back(Page{{TextBox{textBox, {makeParagraph(reference), makeParagraph(textCase.run, textCase.alignment)}}}});
    return document;
}

std::vector<std::string> fontNamesWithoutSubsetTags(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end = list.find('\n'); end != std::string::npos; start = end + 1, end = list.find('\n', start)) {
        std::string name = list.substr(start, end - start);
        if (const std::size_t plus = name.find('+'); plus != std::string::npos)
            name = name.substr(plus + 1);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The most common non-white colour of image inside a word's box: the ink of
// a word large enough to have solid strokes.
Color inkOf(const QImage& image, const PlacedWord& word)
{
    std::map<QRgb, int> counts;
    for (int y = static_cast<int>(word.top); y < static_cast<int>(word.bottom); ++y)
        for (int x = static_cast<int>(word.left); x < static_cast<int>(word.right); ++x)
            if (const QRgb pixel = image.pixel(x, y) & 0xFFFFFF; pixel != 0xFFFFFF)
                ++counts[pixel];
    if (counts.empty())
        return white;
    const QRgb ink = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    return {static_cast<std::uint8_t>(qRed(ink)), static_cast<std::uint8_t>(qGreen(ink)), static_cast<std::uint8_t>(qBlue(ink))};
}

// Whether a row of the word's box is inked across nearly its whole width,
// as an underline is and no row of letters is.
bool hasUnderline(const QImage& image, const PlacedWord& word, Color ink)
{
    const int left = static_cast<int>(std::ceil(word.left));
    const int right = static_cast<int>(word.right);
    for (int y = static_cast<int>(word.top); y <= static_cast<int>(word.bottom) + 2; ++y) {
        int inked = 0;
        for (int x = left; x < right; ++x) {
            const QRgb pixel = image.pixel(x, y);
            inked += closeTo(
                {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)), static_cast<std::uint8_t>(qBlue(pixel))},
                ink, 60);
        }
        if (inked >= 0.95 * (right - left))
            return true;
    }
    return false;
}

void PrintTo(const TextCase& textCase, std::ostream* stream)
{
    *stream << textCase.name;
}

class TextRoundTrip : public ::testing::TestWithParam<TextCase> { };

TEST_P(TextRoundTrip, WordComesBackWithItsStyle)
{
    const TextCase& expected = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(documentOf(expected), folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;

    const std::vector<PlacedWord> words = wordsOf(pdf.value());
    const PlacedWord reference = findWord(words, "Reference");
    const PlacedWord word = findWord(words, expected.run.text);
    ASSERT_FALSE(reference.text.empty());
    ASSERT_FALSE(word.text.empty()) << "missing \"" << expected.run.text << "\"";

    EXPECT_EQ(fontNamesWithoutSubsetTags(fontNamesOf(pdf.value())), expected.fontNames);

    // Fonts of one family have the same ascent and descent per point.
    const double heightRatio = (word.bottom - word.top) / (reference.bottom - reference.top);
    EXPECT_NEAR(heightRatio, expected.run.sizePoints / referenceSize, 0.05 * expected.run.sizePoints / referenceSize);

    // pdftotext's boxes take each font's own ascent, so only the middle of
    // the word is sure to lie below the reference line.
    EXPECT_GT((word.top + word.bottom) / 2, reference.bottom) << "the styled paragraph must follow the reference";
    switch (expected.alignment) {
    case Alignment::Left:
        EXPECT_NEAR(word.left, lineLeft, 1);
        break;
    case Alignment::Center:
        EXPECT_NEAR((word.left + word.right) / 2, (lineLeft + lineRight) / 2, 1);
        break;
    case Alignment::Right:
        EXPECT_NEAR(word.right, lineRight, 1);
        break;
    case Alignment::Justify:
        FAIL() << "a single word cannot show justification";
    }

    const QImage page = renderedPage(pdf.value(), 1);
    ASSERT_FALSE(page.isNull());
    const Color ink = inkOf(page, word);
    EXPECT_TRUE(closeTo(ink, expected.run.color, 8)) << "ink " << int(ink.red) << "," << int(ink.green) << "," << int(ink.blue);
    EXPECT_EQ(hasUnderline(page, word, expected.run.color), expected.underlined);
}

INSTANTIATE_TEST_SUITE_P(Styles, TextRoundTrip, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A justified paragraph of several lines reaches both edges of its box on
// every line but the last.
TEST(TextRoundTrip, JustifiedLinesReachBothEdges)
{
    Document document;
    const TextRun run{"Every line of this paragraph but its last one stretches from the left edge of the box "
                      "to its right edge, with the spaces between its words widened to fill the gap.",
                      "Arial", 14};
    document.pages.push_back(Page{{TextBox{textBox, {makeParagraph(run, Alignment::Justify)}}}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;

    std::map<int, std::pair<double, double>> lineExtents; // rounded top: left, right
    for (const PlacedWord& word : wordsOf(pdf.value())) {
        auto [line, added] = lineExtents.try_emplace(static_cast<int>(std::lround(word.top)), word.left, word.right);
        line->second.first = std::min(line->second.first, word.left);
        line->second.second = std::max(line->second.second, word.right);
    }
    ASSERT_GE(lineExtents.size(), 2U);
    lineExtents.erase(std::prev(lineExtents.end()));
    for (const auto& [top, extent] : lineExtents) {
        EXPECT_NEAR(extent.first, lineLeft, 1) << "line at " << top;
        EXPECT_NEAR(extent.second, lineRight, 1) << "line at " << top;
    }
}

} // namespace
} // namespace zentrope::roundtrip
