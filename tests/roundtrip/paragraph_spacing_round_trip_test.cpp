// Round trips of line and paragraph spacing as Publisher sets it: what a
// paragraph leaves unset comes from the document's default paragraph style,
// and single spacing is the line height of the original face as Publisher
// measures it.
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QTemporaryDir>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
using TextRun = zentrope::mkpub::Run;

std::vector<PlacedWord> convertedWords(const Document& document)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    EXPECT_TRUE(pdf.ok()) << pdf.error().description;
    return pdf.ok() ? wordsOf(pdf.value()) : std::vector<PlacedWord>{};
}

// A box narrow enough that each of its words takes a line of its own.
TextBox narrowBox(std::vector<Paragraph> paragraphs)
{
    return TextBox{{1, 1, 0.7, 4}, std::move(paragraphs)};
}

// Arial's single spacing: ascender 1491, descender 431 and line gap 307 of
// 2048 units (its OS/2 table, version 3), at 12 pt.
constexpr double arialSingle = 12 * (1491 + 431 + 307) / 2048.0;

struct SpacingCase {
    const char* name;
    ParagraphSpacing style;     // the document's default paragraph style
    ParagraphSpacing paragraph; // the first paragraph's own
    double linePitch;           // points from the first line to the second
    double paragraphStep;       // points from the second line to the next paragraph's first
};

void PrintTo(const SpacingCase& c, std::ostream* stream)
{
    *stream << c.name;
}

const SpacingCase spacingCases[] = {
    {"NoStyleSingleSpacing", {}, {}, arialSingle, arialSingle},
    {"StyleGivesWhatTheParagraphLeavesUnset", {1.5, 0, 12}, {}, 1.5 * arialSingle, 1.5 * arialSingle + 12},
    // The step to the next paragraph follows the first one's spacing: a
    // line's spacing is the room below it.
    {"ParagraphOverridesTheStyle", {1.5, 0, 12}, {1, 0, 0}, arialSingle, arialSingle},
    {"SpaceBeforeAndAfterAdd", {1, 6, 4}, {}, arialSingle, arialSingle + 4 + 6},
};

class ParagraphSpacingRoundTrip : public ::testing::TestWithParam<SpacingCase> { };

TEST_P(ParagraphSpacingRoundTrip, LinesAndParagraphsAreSpacedAsTheirStyleSays)
{
    const SpacingCase& c = GetParam();
    Paragraph first = makeParagraph(TextRun{"Alpha Bravo", "Arial", 12});
    first.spacing = c.paragraph;
    const Paragraph second = makeParagraph(TextRun{"Charlie", "Arial", 12});
    Document document;
    document.defaultSpacing = c.style;
    document.pages.push_back(Page{{narrowBox({first, second})}});

    const std::vector<PlacedWord> words = convertedWords(document);
    const PlacedWord alpha = findWord(words, "Alpha"), bravo = findWord(words, "Bravo"), charlie = findWord(words, "Charlie");
    ASSERT_FALSE(alpha.text.empty() || bravo.text.empty() || charlie.text.empty());
    EXPECT_NEAR(bravo.top - alpha.top, c.linePitch, 0.3);
    EXPECT_NEAR(charlie.top - bravo.top, c.paragraphStep, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Styles, ParagraphSpacingRoundTrip, ::testing::ValuesIn(spacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaceCase {
    const char* name;
    const char* font;
    double singleEms; // the face's single line height in ems, as Publisher sets it
};

void PrintTo(const FaceCase& c, std::ostream* stream)
{
    *stream << c.name;
}

// Faces with an OS/2 table of version 2 or later are set by its typographic
// values, older ones by their horizontal header's.
const FaceCase faceCases[] = {
    {"GeorgiaTypographic", "Georgia", (1549 + 444 + 198) / 2048.0},
    {"TimesNewRomanTypographic", "Times New Roman", (1420 + 442 + 307) / 2048.0},
    {"CenturyGothicHorizontalHeader", "Century Gothic", (2060 + 451) / 2048.0},
};

class SingleSpacingRoundTrip : public ::testing::TestWithParam<FaceCase> { };

// Two lines of a paragraph and an empty paragraph after them: each takes the
// original face's single line height, whichever face stands in for it.
TEST_P(SingleSpacingRoundTrip, LinesAreAsHighAsTheOriginalFace)
{
    const FaceCase& c = GetParam();
    const TextRun empty{"", c.font, 20};
    Document document;
    // One word a line: the box is an inch wide.
    document.pages.push_back(Page{
        {TextBox{{1, 1, 1, 4},
                 {makeParagraph(TextRun{"Abcd Efgh", c.font, 20}), makeParagraph(empty), makeParagraph(TextRun{"Ijkl", c.font, 20})}}}});
    const std::vector<PlacedWord> words = convertedWords(document);
    const PlacedWord first = findWord(words, "Abcd"), second = findWord(words, "Efgh"), last = findWord(words, "Ijkl");
    ASSERT_FALSE(first.text.empty() || second.text.empty() || last.text.empty());
    EXPECT_NEAR(second.top - first.top, 20 * c.singleEms, 0.3);
    EXPECT_NEAR(last.top - second.top, 2 * 20 * c.singleEms, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Faces, SingleSpacingRoundTrip, ::testing::ValuesIn(faceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// List items with a hanging indent: each shows its label at the first
// line's indent, numbered on from the item before, and its text starts at
// the left indent. A bullet is a code of its font: a symbol font's code
// shows the character it stands for there (Symbol's 0xDE is an arrow, not
// the letter Latin-1 has there; Webdings' private-use 0xF034 a triangle),
// an ordinary font's its own character.
TEST(ListRoundTrip, ItemsShowTheirLabelsAndHangTheirText)
{
    const auto item = [](const std::string& text, ListLabel label) {
        Paragraph paragraph = makeParagraph(TextRun{text, "Arial", 12});
        paragraph.leftIndentPoints = 36;
        paragraph.firstLineIndentPoints = -36;
        paragraph.list = label;
        return paragraph;
    };
    const ListLabel roman{1, 0}, bullet{pubformat::listBullet, 0xB7}, decimal{0, 0}, arrow{pubformat::listBullet, 0xDE},
        triangle{pubformat::listBullet, 0xF034, "Webdings"}, square{pubformat::listBullet, 0xA7, "Wingdings"},
        plus{pubformat::listBullet, '+', "Arial"};
    Document document;
    document.pages.push_back(
        Page{{TextBox{{1, 1, 5, 3},
                      {item("First", roman), item("Second", roman), item("Third", roman), makeParagraph(TextRun{"Between", "Arial", 12}),
                       item("Dotted", bullet), item("Counted", decimal), item("Marked", arrow), item("Pointed", triangle),
                       item("Squared", square), item("Added", plus)}}}});
    const std::vector<PlacedWord> words = convertedWords(document);
    const double left = (1 + 0.04) * 72;
    const struct {
        const char* label;
        const char* text;
        bool itemsFace; // the label is set in the item's face, on its baseline
    } expected[] = {{"I.", "First", true},        {"II.", "Second", true},      {"III.", "Third", true},
                    {"\u2022", "Dotted", true},   {"1.", "Counted", true},      {"\u21D2", "Marked", false},
                    {"\u23F5", "Pointed", false}, {"\u25AA", "Squared", false}, {"+", "Added", true}};
    for (const auto& [label, text, itemsFace] : expected) {
        const PlacedWord shown = findWord(words, label), item = findWord(words, text);
        ASSERT_FALSE(shown.text.empty()) << label;
        ASSERT_FALSE(item.text.empty()) << text;
        EXPECT_NEAR(shown.left, left, 1) << label;
        EXPECT_NEAR(item.left, left + 36, 0.5) << text;
        if (itemsFace) {
            EXPECT_NEAR(shown.bottom, item.bottom, 1) << label;
        } else {
            // A face of other measures: the label still lies across the item's line.
            EXPECT_GT(std::min(shown.bottom, item.bottom) - std::max(shown.top, item.top), 0.5 * (item.bottom - item.top)) << label;
        }
    }
    EXPECT_NEAR(findWord(words, "Between").left, left, 0.5);
    EXPECT_TRUE(findWord(words, "\u00DE").text.empty());
    EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const PlacedWord& word) { return word.text == "\u2022"; }), 1);
}

// A bullet of its own size is set at it, and its face's line counts in the
// height of its item's first line: a small Symbol bullet leaves a Times New
// Roman line as tall as the text makes it (1.059 em), a large one makes it as
// tall as its own face (Symbol's 1.225 em).
TEST(ListRoundTrip, BulletOfItsOwnSizeIsSetAtItAndHeightensItsLine)
{
    const auto item = [](const std::string& text, double bulletPoints) {
        Paragraph paragraph = makeParagraph(TextRun{text, "Times New Roman", 12});
        paragraph.leftIndentPoints = 36;
        paragraph.firstLineIndentPoints = -36;
        paragraph.list = ListLabel{pubformat::listBullet, 0xB7, "Symbol", bulletPoints};
        return paragraph;
    };
    Document document;
    document.pages.push_back(Page{{TextBox{{1, 1, 5, 3}, {item("One", 8), item("Two", 8), item("Three", 20), item("Four", 20)}}}});
    const std::vector<PlacedWord> words = convertedWords(document);
    const PlacedWord one = findWord(words, "One"), two = findWord(words, "Two"), three = findWord(words, "Three"),
                     four = findWord(words, "Four");
    ASSERT_FALSE(one.text.empty() || two.text.empty() || three.text.empty() || four.text.empty());
    EXPECT_NEAR(two.bottom - one.bottom, 12 * (1420 + 442 + 307) / 2048.0, 0.3);
    EXPECT_NEAR(four.bottom - three.bottom, 20 * (2059 + 450) / 2048.0, 0.3);
    std::vector<PlacedWord> bullets;
    std::copy_if(words.begin(), words.end(), std::back_inserter(bullets), [](const PlacedWord& word) { return word.text == "\u2022"; });
    ASSERT_EQ(bullets.size(), 4u);
    EXPECT_NEAR((bullets[2].bottom - bullets[2].top) / (bullets[0].bottom - bullets[0].top), 20 / 8.0, 0.05);
}

} // namespace
} // namespace zentrope::roundtrip
