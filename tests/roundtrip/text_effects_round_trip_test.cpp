// Round trips of the letter effects Publisher draws beyond the font: each
// case writes a paragraph of a plain reference word and a styled one, both
// 40 points, converts it to a PDF as the program does, renders the page at
// 300 dots per inch and compares the styled word's pixels with the
// reference's: raised and lowered text, double and thick underlines,
// shadowed, embossed, engraved and outlined letters.
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
// Spelled out, because gtest's Test has a member named Run.
using TextRun = zentrope::mkpub::Run;

constexpr int dotsPerInch = 300;
constexpr double pixelsPerPoint = dotsPerInch / 72.0;
constexpr double size = 40;

/// What a case checks of the styled word against the reference.
enum class Check {
    Raised,        // its letters sit `expected` points higher, at 67% of the size
    Underlines,    // `expected` underlines under it
    ThickerLine,   // its underline is at least `expected` times the reference's
    RowBeginsWith, // a row through its first stem and just past it begins with `pattern`
};

struct EffectCase {
    const char* name;
    TextRun reference;
    TextRun styled;
    Check check;
    double expected = 0;
    const char* pattern = "";
};

TextRun word(const char* text, const std::function<void(TextRun&)>& style = {})
{
    TextRun run{text, "Arial", size};
    if (style)
        style(run);
    return run;
}

// A word's box in pixels of the rendered page.
struct PixelBox {
    int left, top, right, bottom;
};

PixelBox pixelsOf(const PlacedWord& placed)
{
    return {static_cast<int>(placed.left * pixelsPerPoint), static_cast<int>(placed.top * pixelsPerPoint),
            static_cast<int>(std::ceil(placed.right * pixelsPerPoint)), static_cast<int>(std::ceil(placed.bottom * pixelsPerPoint))};
}

int greyAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// The first and last rows of a box with dark pixels, searched down to a
// third of the word's height below its box.
std::pair<int, int> inkRows(const QImage& image, const PixelBox& box)
{
    int first = -1, last = -1;
    const int bottom = std::min(image.height(), box.bottom + (box.bottom - box.top) / 3);
    for (int y = std::max(0, box.top - (box.bottom - box.top) / 2); y < bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (greyAt(image, x, y) < 100) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return {first, last};
}

// The groups of rows inked across nearly the word's whole width (underlines;
// no row of letters is), as their heights in pixels.
std::vector<int> underlineBands(const QImage& image, const PixelBox& box)
{
    std::vector<int> bands;
    bool inBand = false;
    const int width = box.right - box.left;
    for (int y = box.top; y < std::min(image.height(), box.bottom + (box.bottom - box.top) / 2); ++y) {
        int inked = 0;
        for (int x = box.left; x < box.right; ++x)
            inked += greyAt(image, x, y) < 100;
        const bool full = inked >= 0.9 * width;
        if (full && !inBand)
            bands.push_back(0);
        if (full)
            ++bands.back();
        inBand = full;
    }
    return bands;
}

// The runs along a row, from the first letter's left edge and at most width
// pixels on, as letters: B dark, G grey, W white. Runs shorter than two
// pixels (edges' smoothing) are left out.
std::string rowPattern(const QImage& image, int y, const PixelBox& box, int width)
{
    auto kindAt = [&](int x) {
        const int grey = greyAt(image, x, y);
        return grey < 70 ? 'B' : grey > 215 ? 'W' : 'G';
    };
    int x = box.left;
    while (x < box.right && kindAt(x) == 'W')
        ++x;
    const int right = std::min(box.right, x + width);
    std::string pattern;
    while (x < right) {
        const char kind = kindAt(x);
        int end = x;
        while (end < right && kindAt(end) == kind)
            ++end;
        if (end - x >= 2 && (pattern.empty() || pattern.back() != kind))
            pattern.push_back(kind);
        x = end;
    }
    return pattern;
}

const EffectCase effectCases[] = {
    // libmspub raises superscript half the font size and lowers subscript as
    // much, both at 67% of the size.
    {"Superscript", word("HH"), word("HH", [](TextRun& run) { run.script = Script::Superscript; }), Check::Raised, 20},
    {"Subscript", word("HH"), word("HH", [](TextRun& run) { run.script = Script::Subscript; }), Check::Raised, -20},
    {"DoubleUnderline", word("HH", [](TextRun& run) { run.underline = true; }),
     word("HH", [](TextRun& run) { run.underline = true, run.underlineKind = UnderlineKind::Double; }), Check::Underlines, 2},
    {"ThickUnderline", word("HH", [](TextRun& run) { run.underline = true; }),
     word("HH", [](TextRun& run) { run.underline = true, run.underlineKind = UnderlineKind::Thick; }), Check::ThickerLine, 1.6},
    // Through the first stem of "HH": dark, then white beside it when plain;
    // a grey edge right of it when shadowed or raised, left of it when sunk;
    // a hollow stem, dark at both edges, when outlined.
    {"Shadow", word("HH"), word("HH", [](TextRun& run) { run.effects.shadow = true; }), Check::RowBeginsWith, 0, "BG"},
    {"Emboss", word("HH"), word("HH", [](TextRun& run) { run.effects.emboss = true; }), Check::RowBeginsWith, 0, "BG"},
    {"Engrave", word("HH"), word("HH", [](TextRun& run) { run.effects.engrave = true; }), Check::RowBeginsWith, 0, "GB"},
    {"Outline", word("HH"), word("HH", [](TextRun& run) { run.effects.outline = true; }), Check::RowBeginsWith, 0, "BWB"},
};

void PrintTo(const EffectCase& effectCase, std::ostream* stream)
{
    *stream << effectCase.name;
}

class TextEffectRoundTrip : public ::testing::TestWithParam<EffectCase> { };

TEST_P(TextEffectRoundTrip, StyledWordShowsItsEffect)
{
    const EffectCase& expected = GetParam();
    // Distinct texts, so that pdftotext tells the two words apart.
    TextRun reference = expected.reference, styled = expected.styled;
    reference.text = "HHH";
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 6.5, 3}, {Paragraph{{reference, TextRun{"  ", "Arial", size}, styled}}}}}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;

    const std::vector<PlacedWord> words = wordsOf(pdf.value());
    const PlacedWord referenceWord = findWord(words, "HHH"), styledWord = findWord(words, "HH");
    ASSERT_FALSE(referenceWord.text.empty());
    ASSERT_FALSE(styledWord.text.empty()) << "the styled word must stay text, once";
    const QImage page = renderedPage(pdf.value(), 1, dotsPerInch);
    ASSERT_FALSE(page.isNull());
    const PixelBox referenceBox = pixelsOf(referenceWord), styledBox = pixelsOf(styledWord);

    switch (expected.check) {
    case Check::Raised: {
        const auto [referenceTop, referenceBottom] = inkRows(page, referenceBox);
        const auto [styledTop, styledBottom] = inkRows(page, styledBox);
        ASSERT_GE(referenceTop, 0);
        ASSERT_GE(styledTop, 0);
        EXPECT_NEAR((referenceBottom - styledBottom) / pixelsPerPoint, expected.expected, 2);
        EXPECT_NEAR(double(styledBottom - styledTop) / (referenceBottom - referenceTop), 0.67, 0.05);
        break;
    }
    case Check::Underlines:
        EXPECT_EQ(underlineBands(page, referenceBox).size(), 1U);
        EXPECT_EQ(underlineBands(page, styledBox).size(), static_cast<std::size_t>(expected.expected));
        break;
    case Check::ThickerLine: {
        const std::vector<int> referenceBands = underlineBands(page, referenceBox), styledBands = underlineBands(page, styledBox);
        ASSERT_EQ(referenceBands.size(), 1U);
        ASSERT_EQ(styledBands.size(), 1U);
        EXPECT_GE(styledBands.front(), expected.expected * referenceBands.front());
        break;
    }
    case Check::RowBeginsWith: {
        // A row a quarter of the way down the letters runs through the stems only.
        const auto [referenceTop, referenceBottom] = inkRows(page, referenceBox);
        ASSERT_GE(referenceTop, 0);
        const int row = referenceTop + (referenceBottom - referenceTop) / 4;
        // The plain stem and a little more: its width again, and half of it.
        int stem = referenceBox.left;
        while (stem < referenceBox.right && greyAt(page, stem, row) > 215)
            ++stem;
        const int stemLeft = stem;
        while (stem < referenceBox.right && greyAt(page, stem, row) <= 215)
            ++stem;
        const int span = (stem - stemLeft) * 3 / 2;
        EXPECT_EQ(rowPattern(page, row, referenceBox, span), "BW");
        EXPECT_EQ(rowPattern(page, row, styledBox, span).substr(0, std::string(expected.pattern).size()), expected.pattern);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, TextEffectRoundTrip, ::testing::ValuesIn(effectCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::roundtrip
