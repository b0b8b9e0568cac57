// Text layout: text drawn into an image at a known resolution must wrap
// inside its frame, follow the paragraph's alignment and keep to the frame's
// padding and rotation.
#include "render/painting/text_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace zentrope::render {
namespace {

constexpr int dotsPerInch = 100;

librevenge::RVNGPropertyList paragraphWith(const char* alignment)
{
    librevenge::RVNGPropertyList paragraph;
    paragraph.insert("fo:text-align", alignment);
    return paragraph;
}

std::vector<DrawingCall> paragraphOf(const char* alignment, const char* text)
{
    librevenge::RVNGPropertyList span;
    span.insert("style:font-name", "Liberation Sans");
    span.insert("fo:font-size", 12.0, librevenge::RVNG_POINT);
    return {
        {DrawingCallKind::OpenParagraph, paragraphWith(alignment), {}},
        {DrawingCallKind::OpenSpan, span, {}},
        {DrawingCallKind::InsertText, {}, librevenge::RVNGString(text)},
        {DrawingCallKind::CloseSpan, {}, {}},
        {DrawingCallKind::CloseParagraph, {}, {}},
    };
}

// The bounding box of the dark pixels, in inches.
QRectF inkBounds(const QImage& image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return QRectF(QPointF(left, top) / dotsPerInch, QPointF(right + 1, bottom + 1) / dotsPerInch);
}

QImage painted(const TextFrame& frame, const std::vector<DrawingCall>& content)
{
    QImage image(6 * dotsPerInch, 6 * dotsPerInch, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dotsPerInch, dotsPerInch);
    paintText(painter, frame, content);
    return image;
}

// The dark runs along the row of an image, from x = 1 inch on.
int darkRunsAlong(const QImage& image, int row)
{
    int runs = 0;
    bool dark = false;
    for (int x = dotsPerInch; x < image.width(); ++x) {
        const bool here = qGray(image.pixel(x, row)) < 160;
        runs += here && !dark;
        dark = here;
    }
    return runs;
}

// The row of the underline: the lowest row with dark pixels.
int underlineRow(const QImage& image)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return y;
    return -1;
}

struct UnderlineCase {
    const char* name;
    const char* style;
    const char* mode;
    int minimumRuns;
    int maximumRuns;
};

class UnderlinesText : public ::testing::TestWithParam<UnderlineCase> { };

// "W   W" underlined: one line under it all, a line under each W only when
// spaces are skipped, many short runs when dotted or dashed.
TEST_P(UnderlinesText, UnderlineHasItsStyleAndMode)
{
    std::vector<DrawingCall> content = paragraphOf("left", "W     W");
    librevenge::RVNGPropertyList& span = content[1].properties;
    span.insert("fo:font-size", 24.0, librevenge::RVNG_POINT);
    span.insert("style:text-underline-type", "single");
    span.insert("style:text-underline-style", GetParam().style);
    span.insert("style:text-underline-mode", GetParam().mode);
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 1);
    frame.paddingLeft = 0;
    const QImage image = painted(frame, content);
    const int row = underlineRow(image);
    ASSERT_GE(row, 0);
    // The underline may be two pixels thick: count along its upper row too.
    const int runs = std::max(darkRunsAlong(image, row), darkRunsAlong(image, row - 1));
    EXPECT_GE(runs, GetParam().minimumRuns);
    EXPECT_LE(runs, GetParam().maximumRuns);
}

INSTANTIATE_TEST_SUITE_P(Underlines, UnderlinesText,
                         ::testing::Values(UnderlineCase{"Solid", "solid", "continuous", 1, 1},
                                           UnderlineCase{"WordsOnly", "solid", "skip-white-space", 2, 2},
                                           UnderlineCase{"Dotted", "dotted", "continuous", 8, 1000},
                                           UnderlineCase{"Dashed", "dash", "continuous", 4, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

const char* const longText = "The quick brown fox jumps over the lazy dog, then runs far away into the quiet woods beyond the river.";

TEST(PaintText, WrapsLongTextInsideTheFrame)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 2, 3);
    const QRectF ink = inkBounds(painted(frame, paragraphOf("left", longText)));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 1.0 - 0.02);
    EXPECT_LE(ink.right(), 3.0 + 0.02);
    // Twelve-point lines: the text needs several of them at two inches wide.
    EXPECT_GT(ink.height(), 3 * 12 / 72.0);
}

struct AlignmentCase {
    const char* alignment;
    double expectedCenter;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const AlignmentCase& c, std::ostream* stream)
{
    *stream << c.alignment;
}

class AlignsParagraph : public ::testing::TestWithParam<AlignmentCase> { };

TEST_P(AlignsParagraph, ShortLineSitsWhereTheAlignmentSays)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 1);
    const QRectF ink = inkBounds(painted(frame, paragraphOf(GetParam().alignment, "Short")));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), GetParam().expectedCenter, 0.1) << GetParam().alignment;
}

// "Short" at 12 pt is about 0.45 in wide.
INSTANTIATE_TEST_SUITE_P(Alignments, AlignsParagraph,
                         ::testing::Values(AlignmentCase{"left", 1.0 + 0.22}, AlignmentCase{"center", 3.0},
                                           AlignmentCase{"right", 5.0 - 0.22}, AlignmentCase{"end", 5.0 - 0.22}),
                         [](const auto& info) { return std::string(info.param.alignment); });

struct VerticalAlignmentCase {
    const char* name;
    const char* alignment;
    const char* text;
    /// Where the ink's top or bottom is expected (inches), within a tolerance.
    bool checksTop;
    double expected;
};

void PrintTo(const VerticalAlignmentCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class AlignsVertically : public ::testing::TestWithParam<VerticalAlignmentCase> { };

// A box from y = 1 to 2 inches: text that fits sits where its alignment puts
// it; text taller than the box starts at the box's top whatever the
// alignment, rather than rising over what lies above the box.
TEST_P(AlignsVertically, TextSitsWhereItsAlignmentPutsItButNeverAboveTheBox)
{
    const VerticalAlignmentCase& c = GetParam();
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 1, 1);
    frame.verticalAlignment = c.alignment;
    const QRectF ink = inkBounds(painted(frame, paragraphOf("left", c.text)));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(c.checksTop ? ink.top() : ink.bottom(), c.expected, 0.1);
}

INSTANTIATE_TEST_SUITE_P(VerticalAlignments, AlignsVertically,
                         ::testing::Values(VerticalAlignmentCase{"ShortAtTheBottom", "bottom", "Short", false, 2.0},
                                           VerticalAlignmentCase{"ShortInTheMiddle", "middle", "Short", false, 1.5 + 0.06},
                                           VerticalAlignmentCase{"OverflowingAtTheBottom", "bottom", longText, true, 1.05},
                                           VerticalAlignmentCase{"OverflowingInTheMiddle", "middle", longText, true, 1.05},
                                           VerticalAlignmentCase{"OverflowingAtTheTop", "top", longText, true, 1.05}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintText, PaddingMovesTheText)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 1);
    frame.paddingLeft = 0.5;
    frame.paddingTop = 0.5;
    const QRectF ink = inkBounds(painted(frame, paragraphOf("left", "Short")));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), 1.5, 0.05);
    EXPECT_GE(ink.top(), 1.5 - 0.05);
}

struct RotationCase {
    double degrees;
    /// Where the start of the line ends up: the ink's bottom for a
    /// counter-clockwise quarter turn, its top for a clockwise one.
    bool startsAtBottom;
};

void PrintTo(const RotationCase& c, std::ostream* stream)
{
    *stream << c.degrees << " degrees";
}

class RotatesFrame : public ::testing::TestWithParam<RotationCase> { };

TEST_P(RotatesFrame, QuarterTurnStandsTheLineUprightAboutTheCentre)
{
    // A 4 x 1 inch frame centred on (3, 3): turned, it spans y 1 to 5.
    TextFrame frame;
    frame.bounds = QRectF(1, 2.5, 4, 1);
    frame.rotationDegrees = GetParam().degrees;
    const QRectF ink = inkBounds(painted(frame, paragraphOf("left", "A line of some length")));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), ink.width() * 3);
    if (GetParam().startsAtBottom)
        EXPECT_NEAR(ink.bottom(), 5.0, 0.1);
    else
        EXPECT_NEAR(ink.top(), 1.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotatesFrame, ::testing::Values(RotationCase{-90, true}, RotationCase{90, false}), [](const auto& info) {
    return info.param.startsAtBottom ? std::string("CounterClockwise") : std::string("Clockwise");
});

TEST(PaintText, CarriageReturnsDoNotStartNewLines)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 2);
    const QRectF single = inkBounds(painted(frame, paragraphOf("left", "Short")));
    const QRectF withReturn = inkBounds(painted(frame, paragraphOf("left", "Short\r")));
    EXPECT_NEAR(withReturn.height(), single.height(), 0.02);
}

// A box's first baseline lies the font's typographic ascender and line gap
// below its top, whatever the line spacing: only the lines after the first
// move down with a larger spacing.
TEST(PaintText, LineSpacingLeavesTheFirstBaselineInPlace)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 2);
    const auto twoLines = [&](double lineHeight) {
        std::vector<DrawingCall> content = paragraphOf("left", "Hx");
        content.front().properties.insert("fo:line-height", lineHeight, librevenge::RVNG_PERCENT);
        content.insert(content.end() - 1, {DrawingCallKind::InsertLineBreak, {}, {}});
        content.insert(content.end() - 1, {DrawingCallKind::InsertText, {}, librevenge::RVNGString("Hx")});
        return inkBounds(painted(frame, content));
    };
    const QRectF single = twoLines(1.0), wide = twoLines(2.0);
    ASSERT_FALSE(single.isEmpty());
    EXPECT_NEAR(wide.top(), single.top(), 0.015);
    EXPECT_GT(wide.bottom(), single.bottom() + 0.1);
    // Liberation Sans: ascender 1491 and line gap 307 of 2048 units; the
    // capital H stands 1409 units high.
    EXPECT_NEAR(single.top(), 1 + 12 / 72.0 * (1491 + 307 - 1409) / 2048.0, 0.015);
}

// A line's spacing is the room below it: the step from one paragraph's last
// line to the next paragraph's first follows the first paragraph's spacing,
// not the second's.
TEST(PaintText, LineSpacingSetsTheRoomBelowTheLine)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 2);
    const auto twoParagraphs = [&](double firstSpacing, double secondSpacing) {
        std::vector<DrawingCall> content = paragraphOf("left", "Hx"), second = paragraphOf("left", "Hx");
        content.front().properties.insert("fo:line-height", firstSpacing, librevenge::RVNG_PERCENT);
        second.front().properties.insert("fo:line-height", secondSpacing, librevenge::RVNG_PERCENT);
        content.insert(content.end(), second.begin(), second.end());
        return inkBounds(painted(frame, content));
    };
    const QRectF wideFirst = twoParagraphs(3.0, 1.0), wideSecond = twoParagraphs(1.0, 3.0);
    ASSERT_FALSE(wideFirst.isEmpty());
    // Liberation Sans at 12 pt: 2229 of 2048 units a line at single spacing.
    const double single = 12 / 72.0 * 2229 / 2048.0;
    EXPECT_NEAR(wideFirst.height() - wideSecond.height(), 2 * single, 0.03);
}

// Bottom-aligned text ends on its last line: the last paragraph's space
// after does not lift it.
TEST(PaintText, BottomAlignedTextIgnoresTheLastParagraphsSpaceAfter)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 2);
    frame.verticalAlignment = "bottom";
    std::vector<DrawingCall> spaced = paragraphOf("left", "Hx");
    spaced.front().properties.insert("fo:margin-bottom", 0.5);
    const QRectF plain = inkBounds(painted(frame, paragraphOf("left", "Hx"))), withSpace = inkBounds(painted(frame, spaced));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(withSpace.bottom(), plain.bottom(), 0.015);
}

} // namespace
} // namespace zentrope::render
