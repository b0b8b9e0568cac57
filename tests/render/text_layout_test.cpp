// Text layout read as a value, without painting: a paragraph breaks into
// lines that stay inside the frame and keep every character; its baselines
// lie at the font's first baseline and step by its single spacing; a short
// line sits where its alignment puts it; lines keep beside a shape laid over
// the box; and the lines overflowing the last column are hidden.
#include "render/text/text_layout.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

namespace zentrope::render {
namespace {

// The output's resolution, at which the PDF's text is laid out.
constexpr int dotsPerInch = 1200;

// Liberation Sans at 12 pt: ascender 1491, descender -431, line gap 307 of
// its 2048 units (the OS/2 table's typographic values).
constexpr double firstBaseline = 12 / 72.0 * (1491 + 307) / 2048.0;
constexpr double singleLine = 12 / 72.0 * (1491 + 431 + 307) / 2048.0;
// Positions are kept in 1/64 of a device unit.
constexpr double tolerance = 0.001;

const char* const longText = "The quick brown fox jumps over the lazy dog, then runs far away into the quiet woods beyond the river.";

QImage device()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return image;
}

std::vector<DrawingCall> paragraphOf(const char* alignment, const char* text)
{
    librevenge::RVNGPropertyList paragraph, span;
    paragraph.insert("fo:text-align", alignment);
    span.insert("style:font-name", "Liberation Sans");
    span.insert("fo:font-size", 12.0, librevenge::RVNG_POINT);
    return {
        {DrawingCallKind::OpenParagraph, paragraph, {}},
        {DrawingCallKind::OpenSpan, span, {}},
        {DrawingCallKind::InsertText, {}, librevenge::RVNGString(text)},
        {DrawingCallKind::CloseSpan, {}, {}},
        {DrawingCallKind::CloseParagraph, {}, {}},
    };
}

std::vector<LineBox> linesOf(const TextFrame& frame, const std::vector<DrawingCall>& content)
{
    QImage output = device();
    return lineBoxesOf(layOutText(frame, content, output));
}

TEST(LayOutText, LinesStackAtTheFontsSingleSpacingInsideTheFrame)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 2, 3);
    const std::vector<LineBox> lines = linesOf(frame, paragraphOf("left", longText));
    ASSERT_GE(lines.size(), 3u);
    QString text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const LineBox& line = lines[index];
        EXPECT_TRUE(line.shown) << index;
        EXPECT_EQ(line.paragraph, 0u);
        EXPECT_NEAR(line.left, 0, tolerance) << index;
        EXPECT_LE(line.right, 2 + tolerance) << index;
        EXPECT_NEAR(line.baseline, firstBaseline + index * singleLine, tolerance) << index;
        text += line.text;
    }
    EXPECT_EQ(text, QString::fromLatin1(longText));
}

// Where the character after a paragraph's tab starts, in inches from the
// text area's left edge: by the default stop every half inch, or by the
// paragraph's own stops.
double inchesAfterTab(const char* before, const std::vector<double>& stopInches, double leftIndentInches = 0)
{
    librevenge::RVNGPropertyList paragraph, span;
    if (leftIndentInches > 0)
        paragraph.insert("fo:margin-left", leftIndentInches, librevenge::RVNG_INCH);
    librevenge::RVNGPropertyListVector stops;
    for (const double inches : stopInches) {
        librevenge::RVNGPropertyList stop;
        stop.insert("style:position", inches, librevenge::RVNG_INCH);
        stops.append(stop);
    }
    if (!stopInches.empty())
        paragraph.insert("style:tab-stops", stops);
    span.insert("style:font-name", "Liberation Sans");
    span.insert("fo:font-size", 12.0, librevenge::RVNG_POINT);
    const std::vector<DrawingCall> content{
        {DrawingCallKind::OpenParagraph, paragraph, {}},     {DrawingCallKind::OpenSpan, span, {}},
        {DrawingCallKind::InsertText, {}, before},           {DrawingCallKind::InsertTab, {}, {}},
        {DrawingCallKind::InsertText, {}, "after"},          {DrawingCallKind::CloseSpan, {}, {}},
        {DrawingCallKind::CloseParagraph, {}, {}},
    };
    TextFrame frame;
    frame.bounds = QRectF(0.5, 0.25, 6, 1);
    frame.paddingLeft = 0.1;
    QImage output = device();
    const LaidOutText laidOut = layOutText(frame, content, output);
    const QTextLine line = laidOut.paragraphs.front().layout->lineAt(0);
    // Lines stand in the text area's own coordinates.
    return line.cursorToX(static_cast<int>(std::strlen(before)) + 1) / dotsPerInch;
}

// Tabs stop where the paragraph puts them in inches, at the output's
// resolution too (Qt scales stops by the font's resolution), counted from
// the text area's left edge whatever the paragraph's indent, as Publisher
// counts them (resume.pub's indented list items line up with its others).
TEST(LayOutText, TabsStopWhereTheParagraphPutsThem)
{
    EXPECT_NEAR(inchesAfterTab("a", {}), 0.5, tolerance) << "the default stop";
    EXPECT_NEAR(inchesAfterTab("a fairly long start", {}), 1.5, tolerance) << "the next default stop past the text";
    EXPECT_NEAR(inchesAfterTab("a", {2.25}), 2.25, tolerance) << "the paragraph's own stop";
    EXPECT_NEAR(inchesAfterTab("a", {2.25, 2.5}), 2.25, tolerance) << "the first of the paragraph's own stops";
    EXPECT_NEAR(inchesAfterTab("a", {0.05}), 0.5, tolerance) << "a default stop past the paragraph's own";
    EXPECT_NEAR(inchesAfterTab("a", {}, 0.3), 0.5, tolerance) << "the default stop of an indented paragraph";
    EXPECT_NEAR(inchesAfterTab("a", {1.25}, 0.3), 1.25, tolerance) << "the own stop of an indented paragraph";
}

// A run that names its face but no size, neither its own nor its
// paragraph's, is set at Publisher's 12 pt: its lines stand and step as the
// sized run's do.
TEST(LayOutText, RunWithoutASizeIsSetAtTwelvePoints)
{
    std::vector<DrawingCall> content = paragraphOf("left", longText);
    content[1].properties.remove("fo:font-size");
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 2, 3);
    const std::vector<LineBox> lines = linesOf(frame, content);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(lines[0].baseline, firstBaseline, tolerance);
    EXPECT_NEAR(lines[1].baseline - lines[0].baseline, singleLine, tolerance);
}

// Arial is recorded (typographic 1491, -431, gap 307; horizontal header
// 1854, -434, gap 67, of 2048): a span marked for the older layout's lines
// stands and steps by the header's, the others by the typographic values.
TEST(LayOutText, SpansOfTheOlderLayoutStepByTheHorizontalHeader)
{
    for (const bool byHeader : {false, true}) {
        SCOPED_TRACE(byHeader ? "by the header" : "by the typographic values");
        std::vector<DrawingCall> content = paragraphOf("left", longText);
        content[1].properties.insert("style:font-name", "Arial");
        if (byHeader)
            content[1].properties.insert(linesByHeaderProperty, true);
        TextFrame frame;
        frame.bounds = QRectF(1, 1, 2, 3);
        const std::vector<LineBox> lines = linesOf(frame, content);
        ASSERT_GE(lines.size(), 2u);
        const double first = 12 / 72.0 * (byHeader ? 1854 + 67 : 1491 + 307) / 2048.0;
        const double step = 12 / 72.0 * (byHeader ? 1854 + 434 + 67 : 1491 + 431 + 307) / 2048.0;
        EXPECT_NEAR(lines[0].baseline, first, tolerance);
        EXPECT_NEAR(lines[1].baseline - lines[0].baseline, step, tolerance);
    }
}

// Where a short line stands is read at its left end, its middle or its
// right end.
enum class Edge { Left, Middle, Right };

struct AlignmentCase {
    const char* alignment;
    Edge edge;
    double expected; // inches from the inner area's left
};

void PrintTo(const AlignmentCase& c, std::ostream* stream)
{
    *stream << c.alignment;
}

class AlignsLine : public ::testing::TestWithParam<AlignmentCase> { };

// A short line against the edge its alignment names, or about the middle;
// the padding moves the inner area the positions are read from.
TEST_P(AlignsLine, ShortLineStandsWhereItsAlignmentPutsIt)
{
    const AlignmentCase& c = GetParam();
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4.5, 1);
    frame.paddingLeft = 0.25;
    frame.paddingRight = 0.25;
    const std::vector<LineBox> lines = linesOf(frame, paragraphOf(c.alignment, "Short"));
    ASSERT_EQ(lines.size(), 1u);
    const LineBox& line = lines.front();
    EXPECT_GT(line.right - line.left, 0.3);
    const double measured = c.edge == Edge::Left ? line.left : c.edge == Edge::Right ? line.right : (line.left + line.right) / 2;
    EXPECT_NEAR(measured, c.expected, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignsLine,
                         ::testing::Values(AlignmentCase{"left", Edge::Left, 0}, AlignmentCase{"justify", Edge::Left, 0},
                                           AlignmentCase{"center", Edge::Middle, 2}, AlignmentCase{"right", Edge::Right, 4},
                                           AlignmentCase{"end", Edge::Right, 4}),
                         [](const auto& info) { return std::string(info.param.alignment); });

// A shape over the box's top-left corner, 1.5 inches wide and half an inch
// high: the lines level with it start beside it, those below it at the left.
TEST(LayOutText, LinesBesideAShapeStartPastIt)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 3);
    frame.wrapAround = {Obstacle{QRectF(1, 1, 1.5, 0.5)}};
    const std::vector<LineBox> lines = linesOf(frame, paragraphOf("left", longText));
    ASSERT_GE(lines.size(), 4u);
    int beside = 0, below = 0;
    for (const LineBox& line : lines) {
        // A line's top lies its first baseline above its baseline.
        if (line.baseline - firstBaseline < 0.5) {
            EXPECT_NEAR(line.left, 1.5, tolerance) << line.text.toStdString();
            ++beside;
        } else {
            EXPECT_NEAR(line.left, 0, tolerance) << line.text.toStdString();
            ++below;
        }
        EXPECT_LE(line.right, 4 + tolerance);
    }
    EXPECT_GE(beside, 1);
    EXPECT_GE(below, 1);
}

// A shape across the whole width of the box's top 0.3 in, which leaves no
// room beside it: the first line moves down by whole lines (two of them)
// until it clears the shape, not to the shape's bottom, and the lines after
// it follow at single spacing.
TEST(LayOutText, LinesMoveDownByWholeLinesPastAShape)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 3);
    frame.wrapAround = {Obstacle{QRectF(1, 1, 4, 0.3)}};
    const std::vector<LineBox> lines = linesOf(frame, paragraphOf("left", longText));
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_NEAR(lines[index].baseline, firstBaseline + static_cast<double>(index + 2) * singleLine, tolerance) << index;
        EXPECT_NEAR(lines[index].left, 0, tolerance) << index;
    }
}

// The same shape over a one-line paragraph with 0.1 in after it: the line
// ends its paragraph, so it steps down by its height and that space (two
// steps of 0.28 in), and the next paragraph follows after the space.
TEST(LayOutText, ALineEndingItsParagraphStepsWithTheSpaceAfterIt)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 3);
    frame.wrapAround = {Obstacle{QRectF(1, 1, 4, 0.3)}};
    std::vector<DrawingCall> content = paragraphOf("left", "Short");
    content.front().properties.insert("fo:margin-bottom", 0.1, librevenge::RVNG_INCH);
    const std::vector<DrawingCall> next = paragraphOf("left", "Next");
    content.insert(content.end(), next.begin(), next.end());
    const std::vector<LineBox> lines = linesOf(frame, content);
    ASSERT_EQ(lines.size(), 2u);
    const double step = singleLine + 0.1;
    EXPECT_NEAR(lines[0].baseline, firstBaseline + 2 * step, tolerance);
    EXPECT_NEAR(lines[1].baseline, firstBaseline + 2 * step + step, tolerance);
}

// A shape at the box's left whose top lies just below the first line's
// baseline, within what hangs below it: one that keeps the whole line out
// sets the line beside it; one that keeps out only the part above the
// baseline lets the line run across the box.
struct ReachCase {
    const char* name;
    bool wholeLine;
    double firstLineLeft;
};

class FirstLineBesideAShape : public ::testing::TestWithParam<ReachCase> { };

TEST_P(FirstLineBesideAShape, OnlyWhenTheShapeKeepsItsDescentOut)
{
    const ReachCase& c = GetParam();
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 3);
    frame.wrapAround = {Obstacle{QRectF(1, 1 + firstBaseline + 0.01, 1.5, 0.5), c.wholeLine}};
    const std::vector<LineBox> lines = linesOf(frame, paragraphOf("left", longText));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(lines[0].baseline, firstBaseline, tolerance);
    EXPECT_NEAR(lines[0].left, c.firstLineLeft, tolerance);
    // The second line lies across the shape either way.
    EXPECT_NEAR(lines[1].left, 1.5, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Reach, FirstLineBesideAShape,
                         ::testing::Values(ReachCase{"WholeLine", true, 1.5}, ReachCase{"AboveBaseline", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two columns of two lines each: the third line starts the second column,
// the fifth and later do not fit and are hidden.
TEST(LayOutText, LinesPastTheLastColumnAreHidden)
{
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 4, 0.4);
    frame.columnCount = 2;
    frame.columnGap = 0.2;
    const std::string text = std::string(longText) + " " + longText;
    const std::vector<LineBox> lines = linesOf(frame, paragraphOf("left", text.c_str()));
    ASSERT_GE(lines.size(), 5u);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const LineBox& line = lines[index];
        EXPECT_EQ(line.shown, index < 4) << index;
        const bool secondColumn = index >= 2;
        EXPECT_NEAR(line.left, secondColumn ? 2.1 : 0, tolerance) << index;
        EXPECT_LE(line.right, (secondColumn ? 4 : 1.9) + tolerance) << index;
        if (line.shown) {
            EXPECT_NEAR(line.baseline, firstBaseline + (index % 2) * singleLine, tolerance) << index;
        }
    }
}

// A bulleted paragraph with a left margin and a first-line indent (inches):
// a hanging indent sets the bullet in the room it leaves and the text at the
// margin; without one the bullet takes the first line's start and the text
// follows it on that line, and the next lines start at the margin.
struct LabelCase {
    const char* name;
    double margin;
    double indent;
};

void PrintTo(const LabelCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class PlacesLabel : public ::testing::TestWithParam<LabelCase> { };

TEST_P(PlacesLabel, BulletStandsAtTheFirstLinesIndent)
{
    const LabelCase& c = GetParam();
    std::vector<DrawingCall> content = paragraphOf("left", longText);
    content.front().properties.insert("fo:margin-left", c.margin);
    content.front().properties.insert("fo:text-indent", c.indent);
    content.front().properties.insert(listLabelProperty, librevenge::RVNGPropertyFactory::newStringProp("\u2022"));
    TextFrame frame;
    frame.bounds = QRectF(1, 1, 3, 2);
    QImage output = device();
    const LaidOutText laidOut = layOutText(frame, content, output);
    ASSERT_EQ(laidOut.paragraphs.size(), 1u);
    const QTextLayout* label = laidOut.paragraphs.front().label.get();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->lineCount(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("\u2022"));
    const QTextLine bullet = label->lineAt(0);
    const double bulletLeft = bullet.x() / dotsPerInch;
    const double bulletWidth = bullet.naturalTextWidth() / dotsPerInch;
    EXPECT_GT(bulletWidth, 0.02);
    EXPECT_NEAR(bulletLeft, c.margin + c.indent, tolerance);

    const std::vector<LineBox> lines = lineBoxesOf(laidOut);
    ASSERT_GE(lines.size(), 2u);
    const double textLeft = c.indent < 0 ? c.margin : c.margin + c.indent + bulletWidth;
    EXPECT_NEAR(lines[0].left, textLeft, tolerance);
    EXPECT_NEAR(lines[1].left, c.margin, tolerance);
    // The bullet sits on the first line's baseline.
    EXPECT_NEAR((bullet.y() + bullet.ascent()) / dotsPerInch, lines[0].baseline, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Indents, PlacesLabel,
                         ::testing::Values(LabelCase{"Hanging", 0.25, -0.25}, LabelCase{"NoIndent", 0.25, 0},
                                           LabelCase{"FirstLineIndented", 0, 0.125}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
