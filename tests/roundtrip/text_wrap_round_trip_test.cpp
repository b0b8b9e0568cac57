// Round trips of text flowing around a picture laid over its box: with
// square wrapping no word comes within the wrap distance of the picture and
// the lines beside it start past its right edge; without, the text runs
// under the picture as libmspub lays it.
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
using TextRun = zentrope::mkpub::Run;

// What the picture keeps clear around it, as mkpub writes it (points).
constexpr double wrapDistancePoints = 0.04 * 72;

std::vector<std::uint8_t> greyPng()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray bytes = buffer.data();
    return {bytes.begin(), bytes.end()};
}

struct WrapCase {
    const char* name;
    bool textFlowsAround;
};

void PrintTo(const WrapCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class TextWrapRoundTrip : public ::testing::TestWithParam<WrapCase> { };

TEST_P(TextWrapRoundTrip, TextFlowsAroundAPictureOnlyWhenItWrapsSquare)
{
    const WrapCase& c = GetParam();
    const Box textBox{1, 1, 4, 3};
    Picture picture(Box{1, 1.6, 1.5, 1}, PictureFormat::Png, greyPng());
    picture.textFlowsAround = c.textFlowsAround;
    std::string text;
    for (int sentence = 0; sentence < 12; ++sentence)
        text += "Words run on around the picture set over the left of this box. ";
    Document document;
    document.pages.push_back(Page{{TextBox{textBox, {makeParagraph(TextRun{text, "Arial", 12})}}, picture}});

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;
    const std::vector<PlacedWord> words = wordsOf(pdf.value());
    ASSERT_FALSE(words.empty());

    const double left = picture.box.left * 72 - wrapDistancePoints, top = picture.box.top * 72 - wrapDistancePoints;
    const double right = (picture.box.left + picture.box.width) * 72 + wrapDistancePoints;
    const double bottom = (picture.box.top + picture.box.height) * 72 + wrapDistancePoints;
    int overPicture = 0, besidePicture = 0;
    for (const PlacedWord& word : words) {
        const bool acrossRows = word.bottom > top + 0.5 && word.top < bottom - 0.5;
        if (acrossRows && word.right > left + 0.5 && word.left < right - 0.5)
            ++overPicture;
        else if (acrossRows && word.left >= right - 0.5)
            ++besidePicture;
    }
    if (c.textFlowsAround) {
        EXPECT_EQ(overPicture, 0) << "a word lies over the picture or within its wrap distance";
        EXPECT_GT(besidePicture, 0) << "no line runs beside the picture";
        EXPECT_EQ(words.back().text, "box.") << "the text was cut short";
    } else {
        EXPECT_GT(overPicture, 0) << "text that does not wrap still went around the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Wrapping, TextWrapRoundTrip, ::testing::Values(WrapCase{"Square", true}, WrapCase{"None", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the first words of a box at {1, 1, 4, 3} stand with a text box
// laid at over, which names no wrap style as Publisher writes text boxes.
std::vector<PlacedWord> lowerBoxWordsWith(const Box& over)
{
    std::string text;
    for (int sentence = 0; sentence < 6; ++sentence)
        text += "Lower words run on across the whole of this box. ";
    Document document;
    document.pages.push_back(Page{{TextBox{Box{1, 1, 4, 3}, {makeParagraph(TextRun{text, "Arial", 12})}},
                                   TextBox{over, {makeParagraph(TextRun{"Over", "Arial", 12})}}}});
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    if (!pdf.ok())
        return {};
    std::vector<PlacedWord> words = wordsOf(pdf.value());
    std::erase_if(words, [](const PlacedWord& word) { return word.text == "Over"; });
    return words;
}

// A text box laid over the top 0.3 in of another, leaving no room beside
// it: the lower box's first line moves down by whole lines until it clears
// the upper box (not to the upper box's bottom), as Publisher sets it.
TEST(TextWrapRoundTrip, LinesMoveBelowATextBoxLaidOverThemByWholeLines)
{
    const Box over{1, 0.5, 4, 0.8};
    const std::vector<PlacedWord> apart = lowerBoxWordsWith(Box{1, 6, 4, 0.8});
    const std::vector<PlacedWord> pushed = lowerBoxWordsWith(over);
    ASSERT_FALSE(apart.empty());
    ASSERT_EQ(pushed.size(), apart.size());
    const auto secondLine
        = std::find_if(apart.begin(), apart.end(), [&](const PlacedWord& word) { return word.top > apart.front().top + 1; });
    ASSERT_NE(secondLine, apart.end());
    const double pitch = secondLine->top - apart.front().top;
    const double moved = pushed.front().top - apart.front().top;
    EXPECT_GE(moved, pitch - 0.5) << "the first line was not moved";
    EXPECT_NEAR(moved / pitch, std::round(moved / pitch), 0.05) << "moved " << moved << " pt, lines " << pitch << " pt apart";
    for (const PlacedWord& word : pushed)
        EXPECT_GE(word.top, (over.top + over.height) * 72 - 0.5) << word.text << " lies under the upper box";
}

} // namespace
} // namespace zentrope::roundtrip
