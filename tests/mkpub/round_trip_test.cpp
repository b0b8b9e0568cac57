// Round trips through libmspub: write a document with each feature, read it
// back with the reader the program uses, and compare what it draws with
// what was written.
#include "mkpub/writer.h"
#include "tests/mkpub/drawing_recorder.h"
#include "tests/mkpub/test_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentrope::mkpub {
namespace {

// Spelled out, because gtest's Test has a member named Run.
using TextRun = zentrope::mkpub::Run;

using testing::numberOf;
using testing::ReadOutcome;
using testing::RecordedPage;
using testing::textOf;

constexpr double tolerance = 0.001; // inches; EMU rounding is far finer

Document onePage(std::vector<Element> elements)
{
    Document document;
    document.pages.push_back(Page{std::move(elements)});
    return document;
}

ReadOutcome roundTrip(const Document& document)
{
    testing::TestFolder folder;
    const std::string path = folder.file("document.pub");
    // The temporary folder lives until this function returns, so the file is read before it is
    // removed.
    const Status written = writeDocument(document, path);
    // The error description is read only when the write failed. The read still happens, so later
    // assertions report what came back.
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().description);
    return testing::readWithLibmspub(path);
}

// The reader keeps the paragraph mark at the end of a paragraph's text.
std::string withoutParagraphMark(std::string text)
{
    // Only one trailing '\r' is removed; text without it is returned unchanged.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// ---------------------------------------------------------------- pages

TEST(RoundTripPages, PageCountAndSizeComeBack)
{
    Document document;
    // A 5.83 by 8.27 inch page, which every one of the three pages must report back.
    document.widthInches = 5.83;
    document.heightInches = 8.27;
    for (int page = 0; page < 3; ++page)
        document.pages.push_back(Page{{TextBox{{1, 1, 3, 1}, {makeParagraph(TextRun{"Page " + std::to_string(page + 1)})}}}});

    const ReadOutcome outcome = roundTrip(document);

    ASSERT_TRUE(outcome.parsed);
    ASSERT_EQ(outcome.pages.size(), 3u);
    for (std::size_t page = 0; page < 3; ++page) {
        EXPECT_NEAR(outcome.pages[page].widthInches(), 5.83, tolerance);
        EXPECT_NEAR(outcome.pages[page].heightInches(), 8.27, tolerance);
        ASSERT_EQ(outcome.pages[page].textObjects.size(), 1u);
        EXPECT_EQ(withoutParagraphMark(outcome.pages[page].textObjects[0].paragraphs[0].text()), "Page " + std::to_string(page + 1));
    }
}

TEST(RoundTripPages, EmptyPagesAreKeptInOrder)
{
    Document document;
    // Page{} holds no elements, yet the reader must still produce a page for it in its place.
    document.pages.push_back(Page{});
    document.pages.push_back(Page{{TextBox{{1, 1, 3, 1}, {makeParagraph(TextRun{"middle"})}}}});
    document.pages.push_back(Page{});

    const ReadOutcome outcome = roundTrip(document);

    ASSERT_TRUE(outcome.parsed);
    ASSERT_EQ(outcome.pages.size(), 3u);
    EXPECT_TRUE(outcome.pages[0].textObjects.empty());
    EXPECT_TRUE(outcome.pages[0].drawings.empty());
    ASSERT_EQ(outcome.pages[1].textObjects.size(), 1u);
    EXPECT_TRUE(outcome.pages[2].textObjects.empty());
}

// ---------------------------------------------------------------- text

struct RunCase {
    const char* name;
    TextRun run;
    // Each entry is compared as text against the span's flattened property.
    testing::Properties expected;    // properties the span must carry
    std::vector<std::string> absent; // properties it must not carry
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const RunCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class RoundTripRuns : public ::testing::TestWithParam<RunCase> { };

TEST_P(RoundTripRuns, RunPropertiesComeBack)
{
    const RunCase& runCase = GetParam();
    // Builds one text box holding a single one-run paragraph, so exactly one span is expected
    // back.
    const ReadOutcome outcome = roundTrip(onePage({TextBox{{1, 1, 4, 2}, {makeParagraph(runCase.run)}}}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    ASSERT_EQ(outcome.pages[0].textObjects.size(), 1u);
    const auto& paragraphs = outcome.pages[0].textObjects[0].paragraphs;
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0].spans.size(), 1u);
    const auto& span = paragraphs[0].spans[0];
    EXPECT_EQ(withoutParagraphMark(span.text), runCase.run.text);
    for (const auto& [name, value] : runCase.expected)
        EXPECT_EQ(textOf(span.properties, name), value) << name;
    for (const auto& name : runCase.absent)
        EXPECT_EQ(span.properties.count(name), 0u) << name;
    // The recorded font size is multiplied by 72 to compare in points. A 36.5-point run, for
    // example, must read back as about 0.507.
    EXPECT_NEAR(numberOf(span.properties, "fo:font-size") * 72, runCase.run.sizePoints, 0.01);
}

TextRun makeRun(std::string text, std::function<void(TextRun&)> change)
{
    // Starts from a default run, so each case differs from the defaults only in what its lambda
    // sets. The Plain case shows those defaults carry Arial and black.
    TextRun run;
    run.text = std::move(text);
    change(run);
    return run;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripRuns,
    ::testing::Values(
        RunCase{"Plain",
                makeRun("plain words", [](TextRun&) {}),
                {{"style:font-name", "Arial"}, {"fo:color", "#000000"}},
                {"fo:font-weight", "fo:font-style", "style:text-underline-type"}},
        RunCase{"Bold", makeRun("bold", [](TextRun& run) { run.bold = true; }), {{"fo:font-weight", "bold"}}, {"fo:font-style"}},
        RunCase{"Italic", makeRun("italic", [](TextRun& run) { run.italic = true; }), {{"fo:font-style", "italic"}}, {"fo:font-weight"}},
        RunCase{
            "Underline", makeRun("underlined", [](TextRun& run) { run.underline = true; }), {{"style:text-underline-type", "single"}}, {}},
        RunCase{"AllThree",
                makeRun("all three", [](TextRun& run) { run.bold = run.italic = run.underline = true; }),
                {{"fo:font-weight", "bold"}, {"fo:font-style", "italic"}, {"style:text-underline-type", "single"}},
                {}},
        RunCase{"Color",
                makeRun("red",
                        [](TextRun& run) {
                            // Colour components come back as lowercase hex, so this must read
                            // "#c8102e".
                            run.color = {0xC8, 0x10, 0x2E};
                        }),
                {{"fo:color", "#c8102e"}},
                {}},
        RunCase{"FontAndSize",
                makeRun("serif",
                        [](TextRun& run) {
                            run.font = "Liberation Serif";
                            run.sizePoints = 36.5;
                        }),
                {{"style:font-name", "Liberation Serif"}},
                {}},
        RunCase{"SmallSize", makeRun("tiny", [](TextRun& run) { run.sizePoints = 6; }), {}, {}},
        RunCase{"Accents", makeRun("Café – été, naïve", [](TextRun&) {}), {}, {}},
        RunCase{"BeyondBasicPlane", makeRun("clef \xF0\x9D\x84\x9E sign", [](TextRun&) {}), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTripText, RunsKeepTheirOwnPropertiesWithinAParagraph)
{
    // Fields in order: text, font, size, bold, italic, underline, colour. The first run is bold
    // 30-point navy; the second is italic 9-point green.
    TextRun first{"Big ", "Liberation Sans", 30, true, false, false, {0, 0, 0x80}};
    TextRun second{"small", "Liberation Serif", 9, false, true, false, {0x10, 0x80, 0x10}};
    const ReadOutcome outcome = roundTrip(onePage({TextBox{{1, 1, 6, 2}, {Paragraph{{first, second}, Alignment::Left}}}}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto& spans = outcome.pages[0].textObjects.at(0).paragraphs.at(0).spans;
    ASSERT_EQ(spans.size(), 2u);
    // Only the paragraph's last span carries the paragraph mark, so the first span is compared
    // whole, trailing space included.
    EXPECT_EQ(spans[0].text, "Big ");
    EXPECT_EQ(textOf(spans[0].properties, "fo:font-weight"), "bold");
    EXPECT_EQ(textOf(spans[0].properties, "style:font-name"), "Liberation Sans");
    EXPECT_EQ(textOf(spans[0].properties, "fo:color"), "#000080");
    EXPECT_EQ(withoutParagraphMark(spans[1].text), "small");
    EXPECT_EQ(textOf(spans[1].properties, "fo:font-style"), "italic");
    // Bold must not leak from the first run into the second.
    EXPECT_EQ(spans[1].properties.count("fo:font-weight"), 0u);
    EXPECT_EQ(textOf(spans[1].properties, "style:font-name"), "Liberation Serif");
    EXPECT_EQ(textOf(spans[1].properties, "fo:color"), "#108010");
    EXPECT_NEAR(numberOf(spans[1].properties, "fo:font-size") * 72, 9, 0.01);
}

TEST(RoundTripText, AlignmentsAndParagraphOrderComeBack)
{
    const std::vector<std::pair<Alignment, std::string>> cases
        = {{Alignment::Left, "left"}, {Alignment::Center, "center"}, {Alignment::Right, "right"}, {Alignment::Justify, "justify"}};
    TextBox box{{1, 1, 6, 4}, {}};
    for (const auto& [alignment, name] : cases)
        box.paragraphs.push_back(makeParagraph(TextRun{name + " paragraph"}, alignment));

    const ReadOutcome outcome = roundTrip(onePage({box}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto& paragraphs = outcome.pages[0].textObjects.at(0).paragraphs;
    ASSERT_EQ(paragraphs.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(textOf(paragraphs[index].properties, "fo:text-align"), cases[index].second);
        EXPECT_EQ(withoutParagraphMark(paragraphs[index].text()), cases[index].second + " paragraph");
    }
}

TEST(RoundTripText, TextBoxesKeepTheirPlaceAndTheirOwnText)
{
    const ReadOutcome outcome = roundTrip(onePage({
        TextBox{{0.5, 0.75, 3, 1.25}, {makeParagraph(TextRun{"first box"})}},
        TextBox{{4, 6, 2.5, 2}, {makeParagraph(TextRun{"second box"}), Paragraph{}, makeParagraph(TextRun{"after an empty one"})}},
    }));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto& texts = outcome.pages[0].textObjects;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(numberOf(texts[0].properties, "svg:x"), 0.5, tolerance);
    EXPECT_NEAR(numberOf(texts[0].properties, "svg:y"), 0.75, tolerance);
    EXPECT_NEAR(numberOf(texts[0].properties, "svg:width"), 3, tolerance);
    EXPECT_NEAR(numberOf(texts[0].properties, "svg:height"), 1.25, tolerance);
    EXPECT_NEAR(numberOf(texts[1].properties, "svg:x"), 4, tolerance);
    EXPECT_NEAR(numberOf(texts[1].properties, "svg:y"), 6, tolerance);
    ASSERT_EQ(texts[0].paragraphs.size(), 1u);
    EXPECT_EQ(withoutParagraphMark(texts[0].paragraphs[0].text()), "first box");
    ASSERT_EQ(texts[1].paragraphs.size(), 3u);
    EXPECT_EQ(withoutParagraphMark(texts[1].paragraphs[0].text()), "second box");
    EXPECT_EQ(withoutParagraphMark(texts[1].paragraphs[1].text()), "");
    EXPECT_EQ(withoutParagraphMark(texts[1].paragraphs[2].text()), "after an empty one");
}

// Style tables hold at most 256 runs each; a longer text spans several.
TEST(RoundTripText, ManyRunsKeepTheirStylesAcrossStyleTables)
{
    TextBox box{{0.5, 0.5, 7, 10}, {}};
    // Sixty paragraphs of ten runs make 600 runs, more than two 256-run tables can hold.
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        Paragraph lines;
        for (int run = 0; run < 10; ++run) {
            const int number = paragraph * 10 + run;
            // Runs 0, 3, 6 and so on are bold. Every run's text is unique, so a run shifted across
            // a table boundary would show.
            lines.runs.push_back(TextRun{"w" + std::to_string(number) + " ", "Arial", 8, number % 3 == 0});
        }
        box.paragraphs.push_back(lines);
    }

    const ReadOutcome outcome = roundTrip(onePage({box}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto& paragraphs = outcome.pages[0].textObjects.at(0).paragraphs;
    ASSERT_EQ(paragraphs.size(), 60u);
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        ASSERT_EQ(paragraphs[paragraph].spans.size(), 10u) << paragraph;
        for (int run = 0; run < 10; ++run) {
            const int number = paragraph * 10 + run;
            const auto& span = paragraphs[paragraph].spans[run];
            EXPECT_EQ(withoutParagraphMark(span.text), "w" + std::to_string(number) + " ");
            // Exactly one fo:font-weight entry is expected on the bold runs, and none on the rest.
            EXPECT_EQ(span.properties.count("fo:font-weight"), number % 3 == 0 ? 1u : 0u) << number;
        }
    }
}

// The reader keeps style ends in 16 bits; text near that limit must still
// come back with every paragraph break and style in place.
TEST(RoundTripText, TextNearTheReaderLimitKeepsItsStyles)
{
    TextBox box{{0.5, 0.5, 7, 10}, {}};
    // Each paragraph is 60 plain 'a's and then 40 bold 'b's. Counting paragraph marks, 300
    // paragraphs come to about 30,300 characters.
    for (int paragraph = 0; paragraph < 300; ++paragraph)
        box.paragraphs.push_back(
            Paragraph{{TextRun{std::string(60, 'a')}, TextRun{std::string(40, 'b'), "Arial", 12, true}}, Alignment::Left});

    const ReadOutcome outcome = roundTrip(onePage({box}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto& paragraphs = outcome.pages[0].textObjects.at(0).paragraphs;
    ASSERT_EQ(paragraphs.size(), 300u);
    for (const auto& paragraph : paragraphs) {
        ASSERT_EQ(paragraph.spans.size(), 2u);
        EXPECT_EQ(paragraph.spans[0].text, std::string(60, 'a'));
        // The plain run must have no weight at all, so bold from the previous paragraph's second
        // run has not carried over.
        EXPECT_EQ(paragraph.spans[0].properties.count("fo:font-weight"), 0u);
        EXPECT_EQ(withoutParagraphMark(paragraph.spans[1].text), std::string(40, 'b'));
        EXPECT_EQ(textOf(paragraph.spans[1].properties, "fo:font-weight"), "bold");
    }
}

// ---------------------------------------------------------------- shapes

const testing::RecordedDrawing* findDrawing(const RecordedPage& page, const std::string& kind, const std::string& styleName,
                                            const std::string& styleValue)
{
    // Returns the first drawing matching both kind and one style value, or null.
    for (const auto& drawing : page.drawings)
        if (drawing.kind == kind && textOf(drawing.style, styleName) == styleValue)
            return &drawing;
    return nullptr;
}

void expectPoints(const std::vector<testing::RecordedPoint>& actual, const std::vector<Point>& expected)
{
    // Only the first expected.size() points are compared, so a drawing that records extra points
    // still passes.
    ASSERT_GE(actual.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(actual[index].x, expected[index].x, tolerance) << "point " << index;
        EXPECT_NEAR(actual[index].y, expected[index].y, tolerance) << "point " << index;
    }
}

TEST(RoundTripShapes, RectangleKeepsGeometryFillAndStroke)
{
    // A 3 by 1.5 inch box at (1, 2), filled blue with a 2.25-point orange outline.
    const Shape rectangle{ShapeKind::Rectangle, {1, 2, 3, 1.5}, {Color{0x20, 0x60, 0xA0}, Stroke{{0xFF, 0x80, 0x00}, 2.25}}};
    const ReadOutcome outcome = roundTrip(onePage({rectangle}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    // Fill and outline come back as two separate polygon drawings. Each is told apart by which of
    // draw:fill and draw:stroke is solid.
    const auto* fill = findDrawing(outcome.pages[0], "polygon", "draw:fill", "solid");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(textOf(fill->style, "draw:fill-color"), "#2060a0");
    EXPECT_EQ(textOf(fill->style, "draw:stroke"), "none");
    // Corners follow from the box: (1, 2), (1+3, 2), (4, 2+1.5) and (1, 3.5).
    expectPoints(fill->points, {{1, 2}, {4, 2}, {4, 3.5}, {1, 3.5}});

    const auto* stroke = findDrawing(outcome.pages[0], "polygon", "draw:stroke", "solid");
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(textOf(stroke->style, "svg:stroke-color"), "#ff8000");
    EXPECT_EQ(textOf(stroke->style, "draw:fill"), "none");
    // The width is compared in points: 2.25 points is 0.03125 inch, so the top edge moves by about
    // 0.0156.
    EXPECT_NEAR(numberOf(stroke->style, "svg:stroke-width") * 72, 2.25, 0.01);
    // The reader moves the top edge of an outline out by half the stroke.
    expectPoints(stroke->points, {{1, 2 - 2.25 / 72 / 2}, {4, 2 - 2.25 / 72 / 2}, {4, 3.5}, {1, 3.5}});
}

TEST(RoundTripShapes, ShapeWithoutFillOrStrokeDrawsNothing)
{
    const ReadOutcome outcome = roundTrip(onePage({
        Shape{ShapeKind::Rectangle, {1, 1, 1, 1}, {}},
        TextBox{{1, 3, 3, 1}, {makeParagraph(TextRun{"so the page is drawn"})}},
    }));

    ASSERT_EQ(outcome.pages.size(), 1u);
    // No drawing at all may be recorded for the empty shape. The text box keeps the page itself
    // drawn.
    EXPECT_TRUE(outcome.pages[0].drawings.empty());
}

TEST(RoundTripShapes, EllipseKeepsCentreRadiiAndFill)
{
    // A 4 by 2 box at (2, 3) gives centre (4, 4) with radii 2 and 1. The middle line therefore
    // runs from x 2 to x 6 at y 4.
    const ReadOutcome outcome = roundTrip(onePage({Shape{ShapeKind::Ellipse, {2, 3, 4, 2}, {Color{0xFF, 0xD7, 0x00}, std::nullopt}}}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    ASSERT_EQ(outcome.pages[0].drawings.size(), 1u);
    const auto& ellipse = outcome.pages[0].drawings[0];
    EXPECT_EQ(ellipse.kind, "path");
    EXPECT_EQ(textOf(ellipse.style, "draw:fill-color"), "#ffd700");
    // Two half-ellipse arcs between the left and right ends of the middle line.
    ASSERT_GE(ellipse.points.size(), 3u);
    // The path starts at the right end, goes to the left end and returns to the right.
    expectPoints(ellipse.points, {{6, 4}, {2, 4}, {6, 4}});
}

struct LineCase {
    const char* name;
    Point from;
    Point to;
};

void PrintTo(const LineCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class RoundTripLines : public ::testing::TestWithParam<LineCase> { };

TEST_P(RoundTripLines, LineRunsBetweenItsEnds)
{
    const LineCase& lineCase = GetParam();
    // Every direction shares a 4-point magenta-red stroke, so only the endpoints vary between
    // cases.
    const ReadOutcome outcome = roundTrip(onePage({Line{lineCase.from, lineCase.to, Stroke{{0x99, 0, 0x33}, 4}}}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    ASSERT_EQ(outcome.pages[0].drawings.size(), 1u);
    const auto& line = outcome.pages[0].drawings[0];
    EXPECT_EQ(textOf(line.style, "svg:stroke-color"), "#990033");
    EXPECT_NEAR(numberOf(line.style, "svg:stroke-width") * 72, 4, 0.01);
    // Exactly two points: the start and end, in the order they were written.
    ASSERT_EQ(line.points.size(), 2u);
    expectPoints(line.points, {lineCase.from, lineCase.to});
}

INSTANTIATE_TEST_SUITE_P(Directions, RoundTripLines,
                         ::testing::Values(LineCase{"DownRight", {1, 1}, {5, 3}}, LineCase{"UpRight", {1, 6}, {4, 2}},
                                           LineCase{"DownLeft", {6, 1}, {2, 4}}, LineCase{"UpLeft", {7, 9}, {1, 5}},
                                           LineCase{"Horizontal", {1, 5}, {7, 5}}, LineCase{"Vertical", {4, 1}, {4, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTripShapes, PolygonKeepsItsCornersFillAndStroke)
{
    const std::vector<Point> star
        = {{4, 1}, {4.6, 2.6}, {6.2, 2.6}, {4.9, 3.6}, {5.4, 5.2}, {4, 4.2}, {2.6, 5.2}, {3.1, 3.6}, {1.8, 2.6}, {3.4, 2.6}};
    // A ten-corner star with a red fill and a 1-point black outline.
    const ReadOutcome outcome = roundTrip(onePage({Polygon{star, {Color{0xE0, 0x30, 0x30}, Stroke{{0, 0, 0}, 1}}}}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto* fill = findDrawing(outcome.pages[0], "polygon", "draw:fill", "solid");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(textOf(fill->style, "draw:fill-color"), "#e03030");
    // The fill must have exactly the ten corners. The outline is checked only through
    // expectPoints, which allows extra points.
    EXPECT_EQ(fill->points.size(), star.size());
    expectPoints(fill->points, star);
    const auto* stroke = findDrawing(outcome.pages[0], "polygon", "draw:stroke", "solid");
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(textOf(stroke->style, "svg:stroke-color"), "#000000");
    expectPoints(stroke->points, star);
}

// ---------------------------------------------------------------- tables

TEST(RoundTripTables, CellsComeBackInTheirRowsAndColumns)
{
    // The box is 6 by 3 inches at (1, 2); the rows are filled in after construction.
    Table table{{1, 2, 6, 3}, {}, {}, {}, {}};
    table.rows = {
        {{makeParagraph(TextRun{"Day", "Arial", 12, true})}, {makeParagraph(TextRun{"Opening"})}, {makeParagraph(TextRun{"Notes"})}},
        {{makeParagraph(TextRun{"Monday"})}, {makeParagraph(TextRun{"9–17"})}, {}},
        {{makeParagraph(TextRun{"Tuesday"})},
         {makeParagraph(TextRun{"closed"})},
         {makeParagraph(TextRun{"two"}), makeParagraph(TextRun{"lines"})}},
    };

    const ReadOutcome outcome = roundTrip(onePage({table}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    ASSERT_EQ(outcome.pages[0].tables.size(), 1u);
    const auto& recorded = outcome.pages[0].tables[0];
    EXPECT_NEAR(numberOf(recorded.properties, "svg:x"), 1, tolerance);
    EXPECT_NEAR(numberOf(recorded.properties, "svg:y"), 2, tolerance);
    EXPECT_NEAR(numberOf(recorded.properties, "svg:width"), 6, tolerance);
    // Three rows of three make nine cells, including the empty Notes cell for Monday.
    ASSERT_EQ(recorded.cells.size(), 9u);
    const std::vector<std::vector<std::string>> expected
        = {{"Day", "Opening", "Notes"}, {"Monday", "9–17", ""}, {"Tuesday", "closed", "two\r\nlines"}};
    for (const auto& cell : recorded.cells) {
        ASSERT_GE(cell.row, 0);
        ASSERT_GE(cell.column, 0);
        // Expected text is looked up by each cell's recorded row and column, so the order in which
        // cells arrive does not matter.
        EXPECT_EQ(withoutParagraphMark(cell.text()), expected[cell.row][cell.column]) << cell.row << "," << cell.column;
    }
    // The header cell "Day" was written bold and must come back so.
    EXPECT_EQ(textOf(recorded.cells[0].paragraphs.at(0).spans.at(0).properties, "fo:font-weight"), "bold");
}

// ---------------------------------------------------------------- pictures

std::vector<std::uint8_t> fakeImage(std::uint8_t first, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<std::uint8_t>(first + index * 7);
    return bytes;
}

TEST(RoundTripPictures, PictureComesBackAsABitmapFillOfItsBox)
{
    const struct {
        PictureFormat format;
        const char* mimeType;
    } cases[] = {{PictureFormat::Png, "image/png"}, {PictureFormat::Jpeg, "image/jpeg"}};
    for (const auto& pictureCase : cases) {
        // The same 3000 bytes are written under each format; only the MIME type reported back
        // should change.
        const Picture picture{{2, 3, 2.5, 1.5}, pictureCase.format, fakeImage(0x42, 3000)};
        const ReadOutcome outcome = roundTrip(onePage({picture}));

        ASSERT_EQ(outcome.pages.size(), 1u) << pictureCase.mimeType;
        ASSERT_EQ(outcome.pages[0].drawings.size(), 1u);
        const auto& drawing = outcome.pages[0].drawings[0];
        EXPECT_EQ(textOf(drawing.style, "draw:fill"), "bitmap");
        EXPECT_EQ(textOf(drawing.style, "librevenge:mime-type"), pictureCase.mimeType);
        EXPECT_EQ(drawing.binaryData, picture.bytes);
        // The 2.5 by 1.5 inch box at (2, 3) gives corners out to (4.5, 4.5).
        expectPoints(drawing.points, {{2, 3}, {4.5, 3}, {4.5, 4.5}, {2, 4.5}});
    }
}

// What libmspub does not read (headings, links, alternative texts) leaves
// what it reads as it was: the text whole, each paragraph's alignment, the
// linked run's own style and the picture.
TEST(RoundTripTagging, HeadingsLinksAndAlternativeTextsLeaveTheRestAsItWas)
{
    Paragraph heading = makeParagraph(TextRun{"A heading"}, Alignment::Center);
    // The heading level is written along with the paragraph, yet the check is that alignment and
    // text are unaffected.
    heading.heading = 2;
    // Fields as above: the linked run is 9-point italic Liberation Serif, so its own style can be
    // checked among plain neighbours.
    TextRun link{"our site", "Liberation Serif", 9, false, true};
    link.link = "https://example.org/";
    Picture picture{{4, 4, 2, 1}, PictureFormat::Png, fakeImage(3, 400)};
    picture.alternativeText = "A picture";
    const ReadOutcome outcome = roundTrip(
        onePage({TextBox{{1, 1, 6, 2}, {heading, Paragraph{{TextRun{"Visit "}, link, TextRun{" today"}}, Alignment::Right}}}, picture}));

    ASSERT_EQ(outcome.pages.size(), 1u);
    const auto& paragraphs = outcome.pages[0].textObjects.at(0).paragraphs;
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(withoutParagraphMark(paragraphs[0].text()), "A heading");
    EXPECT_EQ(textOf(paragraphs[0].properties, "fo:text-align"), "center");
    EXPECT_EQ(withoutParagraphMark(paragraphs[1].text()), "Visit our site today");
    EXPECT_EQ(textOf(paragraphs[1].properties, "fo:text-align"), "right");
    ASSERT_EQ(paragraphs[1].spans.size(), 3u);
    EXPECT_EQ(textOf(paragraphs[1].spans[1].properties, "fo:font-style"), "italic");
    EXPECT_EQ(textOf(paragraphs[1].spans[1].properties, "style:font-name"), "Liberation Serif");
    ASSERT_EQ(outcome.pages[0].drawings.size(), 1u);
    // The alternative text must leave the picture's bytes exactly as written.
    EXPECT_EQ(outcome.pages[0].drawings[0].binaryData, picture.bytes);
}

TEST(RoundTripPictures, SeveralPicturesKeepTheirOwnImages)
{
    const Picture first{{1, 1, 1, 1}, PictureFormat::Png, fakeImage(1, 500)};
    const Picture second{{3, 1, 1, 1}, PictureFormat::Jpeg, fakeImage(2, 700)};
    // The PNG goes on page one and the JPEG on page two. So the first picture is not the last one,
    // and the second is.
    Document document = onePage({first});
    document.pages.push_back(Page{{second}});

    const ReadOutcome outcome = roundTrip(document);

    ASSERT_EQ(outcome.pages.size(), 2u);
    ASSERT_EQ(outcome.pages[0].drawings.size(), 1u);
    ASSERT_EQ(outcome.pages[1].drawings.size(), 1u);
    // The reader takes 17 bytes more than the image for every picture but the
    // last (it reads the record's length from after the identifier); PNG and
    // JPEG decoders ignore what follows the image's end.
    const auto& firstRead = outcome.pages[0].drawings[0].binaryData;
    // With 500 bytes written, 517 come back, and the first 500 must match exactly.
    ASSERT_EQ(firstRead.size(), first.bytes.size() + 17);
    EXPECT_TRUE(std::equal(first.bytes.begin(), first.bytes.end(), firstRead.begin()));
    // The last picture comes back exactly, with no extra bytes.
    EXPECT_EQ(outcome.pages[1].drawings[0].binaryData, second.bytes);
    EXPECT_EQ(textOf(outcome.pages[1].drawings[0].style, "librevenge:mime-type"), "image/jpeg");
}

} // namespace
} // namespace zentrope::mkpub
