// What a tagged PDF takes from the file, read back from documents mkpub
// wrote: the heading style of each paragraph, pictures' alternative texts,
// and the links of the stories with their addresses, beside page numbers in
// the same story.
#include "render/container/compound_file_stream.h"
#include "render/readers/alternative_texts.h"
#include "render/readers/page_number_fields.h"
#include "render/readers/paragraph_spacing.h"
#include "render/readers/quill_chunks.h"
#include "render/readers/story_links.h"

#include "mkpub/artwork.h"
#include "mkpub/document.h"
#include "mkpub/writer.h"
#include "pubformat/escher.h"
#include "pubformat/quill.h"
#include "pubformat/text.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zentrope::render {
namespace {

using mkpub::Box;
using mkpub::Document;
using mkpub::Paragraph;
using mkpub::TextBox;

// The streams of a document mkpub wrote.
struct WrittenStreams {
    // Bytes of the quill stream, where the stories' text, paragraphs, links and page number fields
    // are read from.
    Bytes quill;
    // Bytes of the escher stream, where the pictures' alternative texts are read from.
    Bytes escher;
};

// Writes the document into a temporary folder, opens the result as a compound file and copies out
// both streams. The bytes are copied before the folder is removed at return, so they outlive the
// file. EXPECT rather than ASSERT is used because gtest's ASSERT needs a void function; on a
// failed open both streams come back empty, so the caller's comparison fails instead of crashing.
WrittenStreams streamsOf(const Document& written)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const std::string path = folder.filePath("tagged.pub").toStdString();
    const Status wrote = mkpub::writeDocument(written, path);
    // The error's description is read only when writing failed.
    EXPECT_TRUE(wrote.ok()) << (wrote.ok() ? "" : wrote.error().description);
    auto file = CompoundFileStream::open(path, failure("not a compound file"));
    EXPECT_TRUE(file.ok());
    if (!file.ok())
        return {};
    // Copies a stream's std::string into Bytes, byte for byte.
    const auto bytesOf = [&](const char* stream) {
        const std::string bytes = file.value()->streamBytes(stream, 1 << 24);
        return Bytes(bytes.begin(), bytes.end());
    };
    // Brace order follows WrittenStreams: quill first, then escher.
    return {bytesOf(pubformat::quillStreamName), bytesOf(pubformat::escher::escherStreamName)};
}

// Converts the readers' UTF-16 into UTF-8 through QString, so expectations can be written as UTF-8
// literals such as "Café façade – 2 €".
std::string utf8(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

Paragraph plain(const std::string& text)
{
    return mkpub::makeParagraph(mkpub::Run{text, "Arial", 12});
}

// A plain paragraph with its heading level set; a plain paragraph reads back with heading 0.
Paragraph heading(int level, const std::string& text)
{
    Paragraph paragraph = plain(text);
    paragraph.heading = level;
    return paragraph;
}

mkpub::Run linked(const std::string& text, const std::string& address)
{
    mkpub::Run run{text, "Arial", 12};
    run.link = address;
    return run;
}

// A document of a single page that holds the given elements.
Document onePage(std::vector<mkpub::Element> elements)
{
    Document document;
    document.pages.push_back({std::move(elements)});
    return document;
}

// The heading of each paragraph of each story; the stories sorted, as the
// file keeps them in an order of its own.
std::vector<std::vector<int>> headingsOf(const Bytes& quill)
{
    // readStoredParagraphs maps a story id to its paragraphs. A story with no entry still gets an
    // empty inner vector, so the count of stories shows in the result.
    const auto paragraphs = readStoredParagraphs(quill);
    std::vector<std::vector<int>> headings;
    for (const QuillStoryText& story : readQuillStoryTexts(quill)) {
        headings.emplace_back();
        const auto found = paragraphs.find(story.id);
        if (found != paragraphs.end())
            for (const StoredParagraph& paragraph : found->second)
                headings.back().push_back(paragraph.heading);
    }
    // Lexicographic sort: {{2,0,1,2},{0,3}} becomes {{0,3},{2,0,1,2}}.
    std::sort(headings.begin(), headings.end());
    return headings;
}

TEST(TaggedReadings, ParagraphsKeepTheHeadingStyleWritten)
{
    // The box's four paragraphs read back as {2,0,1,2}. The table's two cells read back together
    // as one story {0,3}.
    Document inBoxAndTable = onePage(
        {TextBox{Box{1, 1, 5, 3}, {heading(2, "Second level first"), plain("Body"), heading(1, "First level"), heading(2, "Again")}},
         mkpub::Table{Box{1, 5, 4, 1}, {{{plain("Cell")}, {heading(3, "Cell heading")}}}, {}, std::nullopt, std::nullopt}});
    Document withSpacing = onePage({TextBox{Box{1, 1, 5, 3}, {plain("Body"), heading(6, "Sixth")}}});
    // Six points of space after each paragraph in the default style.
    withSpacing.defaultSpacing.afterPoints = 6;
    const struct {
        const char* name;
        Document document;
        std::vector<std::vector<int>> headings;
    } cases[] = {
        {"headings of three styles in a box and a table", inBoxAndTable, {{0, 3}, {2, 0, 1, 2}}},
        {"a heading beside the default style's spacing", withSpacing, {{0, 6}}},
        // Heading 7 and below are body text, as Publisher tags them.
        {"a seventh-level heading", onePage({TextBox{Box{1, 1, 5, 3}, {heading(7, "Seventh"), heading(1, "First")}}}), {{0, 1}}},
        {"no headings", onePage({TextBox{Box{1, 1, 5, 3}, {plain("One"), plain("Two")}}}), {{0, 0}}},
    };
    // SCOPED_TRACE puts the case's name on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(headingsOf(streamsOf(c.document).quill), c.headings);
    }
}

TEST(TaggedReadings, DefaultSpacingStaysBesideHeadingStyles)
{
    Document document = onePage({TextBox{Box{1, 1, 5, 3}, {plain("Body"), heading(1, "Heading")}}});
    document.defaultSpacing.afterPoints = 9;
    // A single text box, so exactly one story is expected.
    const auto paragraphs = readStoredParagraphs(streamsOf(document).quill);
    ASSERT_EQ(paragraphs.size(), 1u);
    const std::vector<StoredParagraph>& story = paragraphs.begin()->second;
    ASSERT_EQ(story.size(), 2u);
    // Nine points at 72 points to the inch is 0.125 inch, read back on the body paragraph while
    // the heading keeps level 1.
    EXPECT_NEAR(story[0].spacing.spaceAfterInches, 9.0 / 72, 1e-6) << "the default style's spacing";
    EXPECT_EQ(story[1].heading, 1);
}

TEST(TaggedReadings, PicturesKeepTheirAlternativeTexts)
{
    // Each picture sits in a one-inch box at the given left edge and holds a 16 by 16 PNG.
    const auto picture = [](double left, const std::string& text) {
        mkpub::Picture written{Box{left, 1, 1, 1}, mkpub::PictureFormat::Png, mkpub::paintLandscape(16, 16, mkpub::PictureFormat::Png)};
        written.alternativeText = text;
        return written;
    };
    // Left edges 1, 3 and 5 fix the order on the page; the middle picture has an empty text.
    const WrittenStreams streams
        = streamsOf(onePage({picture(1, "A hill under a blue sky"), picture(3, ""), picture(5, "Café façade – 2 €")}));
    std::vector<std::string> texts;
    // The picture with an empty text yields no entry, so only two texts are expected.
    for (const auto& [shape, text] : readAlternativeTexts(streams.escher))
        texts.push_back(utf8(text));
    // By the pictures' sequence numbers, which follow their order on the page.
    EXPECT_EQ(texts, (std::vector<std::string>{"A hill under a blue sky", "Café façade – 2 €"}));
}

// Each link of each story as its text and address, in the order of the
// story's text; the stories sorted.
std::vector<std::vector<std::pair<std::string, std::string>>> linksOf(const Bytes& quill)
{
    // readStoryLinks maps a story id to its links, each with a start, a length and an address.
    const auto links = readStoryLinks(quill);
    std::vector<std::vector<std::pair<std::string, std::string>>> found;
    for (const QuillStoryText& story : readQuillStoryTexts(quill)) {
        found.emplace_back();
        // Link starts count the story's characters with line ends left out, so those ends are
        // dropped before substrings are taken. "Zeta again" is found only after the paragraph ends
        // of the second box are removed.
        std::u16string text;
        for (const char16_t character : story.text)
            if (!pubformat::isLineEnd(character))
                text.push_back(character);
        const auto ofStory = links.find(story.id);
        // A story without links keeps its empty inner vector, as the box with "No links here"
        // expects.
        if (ofStory == links.end())
            continue;
        for (const StoryLink& link : ofStory->second) {
            // Checks that the link lies inside the stripped text before substr cuts it out.
            EXPECT_LE(link.start + link.length, text.size());
            found.back().emplace_back(utf8(text.substr(link.start, link.length)), utf8(link.address));
        }
    }
    // The empty vector sorts first. "Zeta" sorts before "our site" because uppercase letters come
    // before lowercase in ASCII.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(TaggedReadings, LinksCoverTheirTextAndLeadToTheirAddresses)
{
    // The second story's addresses sort the other way round from their
    // links' order, and one address serves two links.
    const Document document = onePage(
        {TextBox{Box{1, 1, 5, 2}, {mkpub::Paragraph{{mkpub::Run{"Visit ", "Arial", 12}, linked("our site", "https://example.org/")}}}},
         TextBox{Box{1, 4, 5, 2},
                 {mkpub::Paragraph{
                      {linked("Zeta", "https://zeta.example/"), mkpub::Run{" and ", "Arial", 12}, linked("write", "mailto:a@b.example")}},
                  plain("Between"), mkpub::Paragraph{{mkpub::Run{"then ", "Arial", 12}, linked("Zeta again", "https://zeta.example/")}}}},
         TextBox{Box{1, 7, 5, 1}, {plain("No links here")}}});
    const std::vector<std::vector<std::pair<std::string, std::string>>> expected{
        {},
        {{"Zeta", "https://zeta.example/"}, {"write", "mailto:a@b.example"}, {"Zeta again", "https://zeta.example/"}},
        {{"our site", "https://example.org/"}}};
    EXPECT_EQ(linksOf(streamsOf(document).quill), expected);
}

TEST(TaggedReadings, PageNumbersAndLinksShareAStory)
{
    // The text of a page number field, spliced into the runs below.
    const std::string field = mkpub::pageNumberFieldText();
    const struct {
        const char* name;
        std::vector<mkpub::Run> runs;
        std::size_t pageNumber; // where the field stands in the story
        std::pair<std::string, std::string> link;
    } cases[] = {
        {"the page number first",
         {mkpub::Run{"Page " + field + " of ", "Arial", 12}, linked("the site", "https://example.org/")},
         5,
         {"the site", "https://example.org/"}},
        {"the link first",
         {linked("Home", "https://example.org/home"), mkpub::Run{" page " + field, "Arial", 12}},
         10,
         {"Home", "https://example.org/home"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes quill = streamsOf(onePage({TextBox{Box{1, 1, 5, 2}, {mkpub::Paragraph{c.runs}}}})).quill;
        // The single text box gives exactly one story with a page number.
        const std::vector<PageNumberStory> stories = readPageNumberStories(quill);
        ASSERT_EQ(stories.size(), 1u);
        EXPECT_EQ(stories[0].positions, std::vector<std::size_t>{c.pageNumber});
        // The field must not shift the link: its text still reads back exactly.
        EXPECT_EQ(linksOf(quill), (std::vector<std::vector<std::pair<std::string, std::string>>>{{c.link}}));
    }
}

} // namespace
} // namespace zentrope::render
