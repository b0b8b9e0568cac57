// The text of objects anchored in a text box's text: libmspub never draws it,
// so the reader takes each object's story from the text stream and nests it,
// run by run with the properties libmspub gives other text, in the box's
// calls; an object without a story nests nothing.
#include "render/model/drawing_calls.h"
#include "render/joining/publisher_reader.h"
#include "render/joining/locale_names.h"
#include "render/joining/story_text.h"

#include "mkpub/writer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace zentrope::render {
namespace {

using namespace zentrope::mkpub;
using TextRun = zentrope::mkpub::Run;

// Gives an empty string for a missing property, so "no bold" is expected as "" below.
std::string textOf(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? property->getStr().cstr() : std::string();
}

// The calls of each nested text object, by the index of its object.
std::map<int, std::vector<DrawingCall>> nestedTexts(const SpooledDocument& document)
{
    // Collects the calls between each StartTextObject that carries inlineObjectProperty and the
    // next EndTextObject. The outer ++index then steps past that end, and a repeated index appends
    // to the same entry.
    std::map<int, std::vector<DrawingCall>> texts;
    const std::vector<DrawingCall>& calls = document.page(0).calls;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        const librevenge::RVNGProperty* object = calls[index].properties[inlineObjectProperty];
        if (calls[index].kind != DrawingCallKind::StartTextObject || !object)
            continue;
        // Indexing the map creates the entry, so an object that opened a nested text with no calls
        // in it would still be counted.
        std::vector<DrawingCall>& text = texts[object->getInt()];
        while (++index < calls.size() && calls[index].kind != DrawingCallKind::EndTextObject)
            text.push_back(calls[index]);
    }
    return texts;
}

TEST(InlineObjectText, IsNestedWithItsRunsProperties)
{
    // One run in Courier New at 16 points, bold and red, in locale 0x040C, which the checks below
    // expect as fr and FR.
    Paragraph centred{{TextRun{"Anchored", "Courier New", 16, true, false, false, {0xFF, 0, 0}, 0x040C}}, Alignment::Center};
    // Three paragraphs, the middle one holding the placeholders of both inline objects.
    TextBox textBox{{1, 1, 4, 3},
                    {makeParagraph({"Before", "Arial", 12}), makeParagraph({inlineObjectText() + inlineObjectText(), "Arial", 12}),
                     makeParagraph({"After", "Arial", 12})}};
    // The first object, 2.5 by 0.5, has two paragraphs of text; the second, 1 by 0.5, has none.
    textBox.inlineObjects = {{2.5, 0.5, {centred, makeParagraph({"plain", "Arial", 10})}}, {1, 0.5}};
    Document document;
    document.pages.push_back(Page{{textBox}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString() + "/inline.pub";
    ASSERT_TRUE(writeDocument(document, path).ok());

    // The written file is read back through the reader, which nests each object's story in the
    // box's calls.
    const auto read = readPublisherDocument(path);
    ASSERT_TRUE(read.ok()) << read.error().description;
    const std::map<int, std::vector<DrawingCall>> texts = nestedTexts(read.value());
    // The empty second object nests nothing.
    ASSERT_EQ(texts.size(), 1u);
    // The first object nests its text under index 0.
    ASSERT_EQ(texts.count(0), 1u);
    std::vector<const DrawingCall*> paragraphs, spans, insertions;
    for (const DrawingCall& call : texts.at(0)) {
        if (call.kind == DrawingCallKind::OpenParagraph)
            paragraphs.push_back(&call);
        else if (call.kind == DrawingCallKind::OpenSpan)
            spans.push_back(&call);
        else if (call.kind == DrawingCallKind::InsertText)
            insertions.push_back(&call);
    }
    // Each of the two paragraphs opens one span and inserts one text.
    ASSERT_EQ(paragraphs.size(), 2u);
    ASSERT_EQ(spans.size(), 2u);
    ASSERT_EQ(insertions.size(), 2u);
    EXPECT_EQ(textOf(paragraphs[0]->properties, "fo:text-align"), "center");
    EXPECT_EQ(textOf(paragraphs[1]->properties, "fo:text-align"), "left");
    // Each paragraph's text arrives ending in a carriage return.
    EXPECT_EQ(std::string(insertions[0]->text.cstr()), "Anchored\r");
    EXPECT_EQ(std::string(insertions[1]->text.cstr()), "plain\r");
    const librevenge::RVNGPropertyList& first = spans[0]->properties;
    EXPECT_EQ(textOf(first, "style:font-name"), "Courier New");
    EXPECT_EQ(textOf(first, "fo:font-weight"), "bold");
    EXPECT_EQ(textOf(first, "fo:color"), "#ff0000");
    // The run's language, which its hyphenation follows.
    EXPECT_EQ(textOf(first, "fo:language"), "fr");
    EXPECT_EQ(textOf(first, "fo:country"), "FR");
    ASSERT_NE(first["fo:font-size"], nullptr);
    // The size arrives in inches, so multiplying by 72 gives points: 16 / 72 ≈ 0.2222 inches reads
    // back as 16.
    EXPECT_NEAR(first["fo:font-size"]->getDouble() * 72, 16, 0.01);
    const librevenge::RVNGPropertyList& second = spans[1]->properties;
    EXPECT_EQ(textOf(second, "style:font-name"), "Arial");
    EXPECT_EQ(textOf(second, "fo:font-weight"), "");
    // The second run, given no colour or locale here, reads as black and en/US.
    EXPECT_EQ(textOf(second, "fo:color"), "#000000");
    EXPECT_EQ(textOf(second, "fo:language"), "en");
    EXPECT_EQ(textOf(second, "fo:country"), "US");
}

// Locale 0x0000 has no names, and the result must then be empty rather than a pair of empty
// strings.
TEST(LocaleNames, NameTheLanguageAndCountryOfAWindowsLocale)
{
    const struct {
        std::uint32_t lcid;
        std::optional<std::pair<std::string, std::string>> names;
    } cases[] = {
        {0x0409, std::pair<std::string, std::string>{"en", "US"}},
        {0x0809, std::pair<std::string, std::string>{"en", "GB"}},
        {0x0C0A, std::pair<std::string, std::string>{"es", "ES"}},
        {0x0407, std::pair<std::string, std::string>{"de", "DE"}},
        {0x0000, std::nullopt},
    };
    for (const auto& each : cases) {
        const auto names = localeNamesOf(each.lcid);
        ASSERT_EQ(names.has_value(), each.names.has_value()) << std::hex << each.lcid;
        if (names) {
            EXPECT_EQ(names->language, each.names->first) << std::hex << each.lcid;
            EXPECT_EQ(names->country, each.names->second) << std::hex << each.lcid;
        }
    }
}

TEST(ReadStoryCalls, DamagedOrMissingChunksGiveNone)
{
    // Four bytes are too few for any index, so no story is read.
    EXPECT_TRUE(readStoryCalls(Bytes{0, 1, 2, 3}, {}, {1}).empty());
    // An index block at 0x18 that lists no chunk and ends the index.
    Bytes noChunks(0x18 + 8, 0);
    // Sets the four bytes from 0x1C to 0x1F to 0xFF, leaving the block's first four bytes zero.
    for (int index = 0; index < 4; ++index)
        noChunks[0x18 + 4 + index] = 0xFF;
    EXPECT_TRUE(readStoryCalls(noChunks, {}, {1}).empty());
}

} // namespace
} // namespace zentrope::render
