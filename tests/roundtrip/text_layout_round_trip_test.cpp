// Round trips of text layout as Publisher sets it: a text box's columns are
// filled one after the other, a page-number field shows the page's number,
// control characters take no room and draw nothing, a hyphenating story
// breaks words within its hyphenation zone only, and an object anchored in
// the text takes its room in the line flow and shows its own text there.
#include "tests/roundtrip/conversion.h"
#include "render/text/text_hyphenation.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iterator>
#include <utility>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
using TextRun = zentrope::mkpub::Run;

// libmspub gives a text box without margins of its own 0.04 inch on each side.
constexpr double textInset = 0.04;

std::vector<PlacedWord> convertedWords(const Document& document)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
    EXPECT_TRUE(pdf.ok()) << pdf.error().description;
    return pdf.ok() ? wordsOf(pdf.value()) : std::vector<PlacedWord>{};
}

// Two columns of a box too short for the paragraph in one: every word lies
// inside one column, and the second column holds words from its left edge.
TEST(TextLayoutRoundTrip, TwoColumnsFillTheFirstThenTheSecond)
{
    const Box box{1, 1, 6, 1.5};
    constexpr double gap = 0.5;
    const TextRun run{"Columns fill from the top of the first to its bottom and go on at the top of the next one, "
                      "so that this paragraph, which is far too long for one short column of twelve point text, "
                      "ends somewhere in the second column of the box, below its first line, never in the gap.",
                      "Arial", 12};
    TextBox textBox{box, {makeParagraph(run)}};
    textBox.columns = 2;
    textBox.columnGapInches = gap;
    Document document;
    document.pages.push_back(Page{{textBox}});

    const double columnWidth = (box.width - 2 * textInset - gap) / 2;
    const double firstLeft = (box.left + textInset) * 72, firstRight = firstLeft + columnWidth * 72;
    const double secondLeft = firstRight + gap * 72, secondRight = secondLeft + columnWidth * 72;
    const std::vector<PlacedWord> words = convertedWords(document);
    ASSERT_FALSE(words.empty());
    double secondColumnTop = 1e9, firstColumnTop = 1e9;
    for (const PlacedWord& word : words) {
        const bool inFirst = word.left >= firstLeft - 1 && word.right <= firstRight + 1;
        const bool inSecond = word.left >= secondLeft - 1 && word.right <= secondRight + 1;
        EXPECT_TRUE(inFirst || inSecond) << "\"" << word.text << "\" at " << word.left << ".." << word.right;
        if (inFirst)
            firstColumnTop = std::min(firstColumnTop, word.top);
        if (inSecond && std::abs(word.left - secondLeft) < 1)
            secondColumnTop = std::min(secondColumnTop, word.top);
    }
    ASSERT_LT(secondColumnTop, 1e9) << "no line starts at the second column's left edge";
    EXPECT_NEAR(secondColumnTop, firstColumnTop, 1) << "the second column starts at the top of the box";
    EXPECT_EQ(words.back().text, "gap.");
}

// A page-number field on each of three pages shows that page's number.
TEST(TextLayoutRoundTrip, PageNumberFieldShowsTheNumberOfItsPage)
{
    Document document;
    for (int page = 0; page < 3; ++page) {
        const TextRun run{"Page " + pageNumberFieldText(), "Arial", 14};
        document.pages.push_back(Page{{TextBox{{1, 1, 3, 1}, {makeParagraph(run)}}}});
    }
    const std::vector<PlacedWord> words = convertedWords(document);
    for (int page = 1; page <= 3; ++page) {
        std::string shown;
        for (const PlacedWord& word : words)
            if (word.page == page)
                shown += (shown.empty() ? "" : " ") + word.text;
        EXPECT_EQ(shown, "Page " + std::to_string(page));
    }
}

// Control characters other than field codes (Publisher's field placeholders
// and the like) are dropped: the word around one is as wide as without it.
TEST(TextLayoutRoundTrip, ControlCharactersTakeNoRoom)
{
    Document document;
    const TextRun plain{"Sample", "Arial", 20};
    for (const char control : {'\x01', '\x06', '\x0F', '\x1E'}) {
        TextRun marked{std::string("Sam") + control + "ple", "Arial", 20};
        document.pages.push_back(Page{{TextBox{{1, 1, 3, 1}, {makeParagraph(plain), makeParagraph(marked)}}}});
    }
    const std::vector<PlacedWord> words = convertedWords(document);
    for (int page = 1; page <= 4; ++page) {
        std::vector<PlacedWord> onPage;
        for (const PlacedWord& word : words)
            if (word.page == page)
                onPage.push_back(word);
        ASSERT_EQ(onPage.size(), 2U) << "page " << page;
        EXPECT_EQ(onPage[1].text, "Sample") << "page " << page;
        EXPECT_NEAR(onPage[1].right - onPage[1].left, onPage[0].right - onPage[0].left, 0.5) << "page " << page;
    }
}

// The same narrow text in a story set to hyphenate and in one that is not:
// the first breaks words at points of the English patterns and shows a
// hyphen there, the second breaks no word with a hyphen.
TEST(TextLayoutRoundTrip, OnlyAHyphenatingStoryBreaksWordsAtDictionaryPoints)
{
    const TextRun run{"Considerations about internationalization", "Arial", 20};
    Document document;
    for (const bool hyphenate : {true, false}) {
        // Sizes differ: a story's settings are found by its box's size.
        TextBox textBox{{1, 1, 2.2, hyphenate ? 3.0 : 3.5}, {makeParagraph(run)}};
        textBox.hyphenate = hyphenate;
        document.pages.push_back(Page{{textBox}});
    }
    // Where the en-US patterns break these words.
    const std::vector<std::string> dictionaryParts = {"Con-",   "Consid-",  "Consider-",    "Considera-",     "in-",
                                                      "inter-", "interna-", "internation-", "international-", "internationaliza-"};
    const std::vector<PlacedWord> words = convertedWords(document);
    std::vector<std::string> hyphenated[2];
    for (const PlacedWord& word : words)
        if (!word.text.empty() && word.text.back() == '-')
            hyphenated[word.page - 1].push_back(word.text);
    ASSERT_FALSE(hyphenated[0].empty()) << "the hyphenating story broke no word";
    for (const std::string& part : hyphenated[0])
        EXPECT_NE(std::find(dictionaryParts.begin(), dictionaryParts.end(), part), dictionaryParts.end()) << part;
    EXPECT_TRUE(hyphenated[1].empty()) << hyphenated[1].front();
}

// Each word broken at a line's end on page, as its two parts ("consid-",
// "erable"); pdftotext gives the parts as words one after the other.
std::vector<std::pair<std::string, std::string>> brokenWordsOn(const std::vector<PlacedWord>& words, int page)
{
    std::vector<std::pair<std::string, std::string>> broken;
    for (std::size_t index = 0; index + 1 < words.size(); ++index)
        if (words[index].page == page && words[index + 1].page == page && words[index].text.size() > 1 && words[index].text.back() == '-')
            broken.emplace_back(words[index].text, words[index + 1].text);
    return broken;
}

// The same paragraph in the same narrow hyphenating box, with a small and a
// large hyphenation zone: with the small zone words at line ends are broken,
// each at a point of the English patterns; with a zone wider than any room
// a line leaves, no word is broken and every line ends between words.
TEST(TextLayoutRoundTrip, HyphenationZoneDecidesWhetherAWordIsBroken)
{
    const std::string text = "Considerable international communication requires extraordinary organizational "
                             "understanding between representatives everywhere whenever negotiations continue";
    const double zones[] = {0.02, 3.0};
    Document document;
    for (std::size_t index = 0; index < std::size(zones); ++index) {
        // Sizes differ: a story's settings are found by its box's size.
        TextBox textBox{{1, 1, 2.5, 4 + 0.5 * static_cast<double>(index)}, {makeParagraph({text, "Arial", 16})}};
        textBox.hyphenate = true;
        textBox.hyphenationZoneInches = zones[index];
        document.pages.push_back(Page{{textBox}});
    }
    const std::vector<PlacedWord> words = convertedWords(document);

    const auto smallZone = brokenWordsOn(words, 1);
    ASSERT_FALSE(smallZone.empty()) << "no word was broken with the small zone";
    for (const auto& [head, tail] : smallZone) {
        const QString part = QString::fromStdString(head).chopped(1), whole = part + QString::fromStdString(tail);
        ASSERT_TRUE(QString::fromStdString(text).split(' ').contains(whole)) << head << tail;
        // The word with its hyphenation points starts with the part and a point.
        const QString marked = render::withHyphenationPoints(whole, "en", "US");
        QString prefix;
        for (const QChar character : marked) {
            if (character == QChar(QChar::SoftHyphen) && prefix == part)
                break;
            if (character != QChar(QChar::SoftHyphen))
                prefix += character;
        }
        EXPECT_EQ(prefix, part) << head << tail << " is not broken at a dictionary point";
    }

    EXPECT_TRUE(brokenWordsOn(words, 2).empty()) << brokenWordsOn(words, 2).front().first;
    std::string shown;
    for (const PlacedWord& word : words)
        if (word.page == 2)
            shown += (shown.empty() ? "" : " ") + word.text;
    EXPECT_EQ(shown, text);
}

// An object anchored in its own paragraph, at two heights: the text after it
// starts below it, the line that holds it as tall as the object and the
// distances the text keeps above and below it (0.04 in each by default).
TEST(TextLayoutRoundTrip, TextAfterAnInlineObjectStartsBelowIt)
{
    const std::vector<double> objectHeights = {0.5, 1.25};
    Document document;
    for (std::size_t index = 0; index < objectHeights.size(); ++index) {
        // Sizes differ: a story's objects are found by its box's size.
        TextBox textBox{{1, 1, 4, 4 + 0.5 * index},
                        {makeParagraph({"Before", "Arial", 12}), makeParagraph({inlineObjectText(), "Arial", 12}),
                         makeParagraph({"After", "Arial", 12})}};
        textBox.inlineObjects = {{2.0, objectHeights[index]}};
        document.pages.push_back(Page{{textBox}});
    }
    const std::vector<PlacedWord> words = convertedWords(document);
    for (std::size_t index = 0; index < objectHeights.size(); ++index) {
        const int page = static_cast<int>(index) + 1;
        const PlacedWord *before = nullptr, *after = nullptr;
        for (const PlacedWord& word : words) {
            if (word.page == page && word.text == "Before")
                before = &word;
            if (word.page == page && word.text == "After")
                after = &word;
        }
        ASSERT_TRUE(before && after) << "page " << page;
        const double objectPoints = objectHeights[index] * 72;
        // From the bottom of the first line to the top of the last: the
        // object's line, less the last line's descent and gap.
        const double gap = after->top - before->bottom;
        EXPECT_GT(gap, objectPoints) << "page " << page;
        EXPECT_LT(gap, 1.2 * objectPoints + 4) << "page " << page;
    }
}

// An object with text of its own, anchored in a paragraph of its own: its
// words are drawn inside its box, which starts the distance the text keeps
// from it (0.04 in) into the line, between the lines before and after.
TEST(TextLayoutRoundTrip, TheTextOfAnInlineObjectLiesInItsBox)
{
    constexpr double distance = 0.04;
    const Box box{1, 1, 4, 3};
    const InlineObject object{2.5, 0.5, {makeParagraph({"Anchored words", "Arial", 12})}};
    TextBox textBox{
        box,
        {makeParagraph({"Before", "Arial", 12}), makeParagraph({inlineObjectText(), "Arial", 12}), makeParagraph({"After", "Arial", 12})}};
    textBox.inlineObjects = {object};
    Document document;
    document.pages.push_back(Page{{textBox}});

    const std::vector<PlacedWord> words = convertedWords(document);
    const auto find = [&](const std::string& text) {
        const auto found = std::find_if(words.begin(), words.end(), [&](const PlacedWord& word) { return word.text == text; });
        return found != words.end() ? &*found : nullptr;
    };
    const PlacedWord *before = find("Before"), *anchored = find("Anchored"), *after = find("After");
    ASSERT_TRUE(before && after);
    ASSERT_NE(anchored, nullptr) << "the object's text is not drawn";
    const double objectLeft = (box.left + textInset + distance) * 72;
    EXPECT_NEAR(anchored->left, objectLeft + textInset * 72, 1);
    EXPECT_LT(anchored->right, objectLeft + object.widthInches * 72);
    EXPECT_GT(anchored->top, before->bottom);
    EXPECT_LT(anchored->bottom, after->top);
}

// An object too wide for what is left of the line after text goes to the
// next line, even after a lone space, which keeps a line of its own; one
// that starts its paragraph stays on the paragraph's first line, however
// wide.
TEST(TextLayoutRoundTrip, AnObjectThatDoesNotFitAfterTextStartsTheNextLine)
{
    const Box box{1, 1, 4, 3};
    TextBox textBox{box,
                    {makeParagraph({"Lead", "Arial", 12}), makeParagraph({" " + inlineObjectText(), "Arial", 12}),
                     makeParagraph({inlineObjectText(), "Arial", 12}), makeParagraph({"After", "Arial", 12})}};
    textBox.inlineObjects = {{3.95, 0.4, {makeParagraph({"Pushed", "Arial", 12})}}, {4.5, 0.4, {makeParagraph({"Kept", "Arial", 12})}}};
    Document document;
    document.pages.push_back(Page{{textBox}});

    const std::vector<PlacedWord> words = convertedWords(document);
    const auto find = [&](const std::string& text) {
        const auto found = std::find_if(words.begin(), words.end(), [&](const PlacedWord& word) { return word.text == text; });
        return found != words.end() ? &*found : nullptr;
    };
    const PlacedWord *lead = find("Lead"), *pushed = find("Pushed"), *kept = find("Kept"), *after = find("After");
    ASSERT_TRUE(lead && pushed && kept && after);
    const double objectLine = (0.4 + 2 * 0.04) * 72;
    // Below the space's line: more than the distance above the object.
    EXPECT_GT(pushed->top - lead->bottom, 12) << "the object stayed on the line of the space before it";
    // The second object's line follows the first's, with no empty line
    // before the object.
    EXPECT_GT(kept->top, pushed->bottom);
    EXPECT_LT(kept->top - pushed->top, objectLine + 6);
    EXPECT_LT(kept->bottom, after->top);
}

} // namespace
} // namespace zentrope::roundtrip
