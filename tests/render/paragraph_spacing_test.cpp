// Reading paragraph spacing from the text stream: a stream that is cut short
// or lacks the chunks gives no paragraphs; a paragraph of a text object takes
// the spacing and label of the stored paragraph of its place in the story
// the object shows, whatever its letters, and one without such keeps what
// libmspub reported; an inline object's text, nested in its box's, counts
// its own story's paragraphs.
#include "render/joining/apply_paragraph_spacing.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

TEST(ReadStoredParagraphs, DamagedOrMissingChunksGiveNone)
{
    EXPECT_TRUE(readStoredParagraphs(Bytes{0, 1, 2, 3}).empty());

    // An index block at 0x18 that lists no chunk and ends the index.
    std::vector<unsigned char> empty(0x18 + 8, 0);
    for (int index = 0; index < 4; ++index)
        empty[0x18 + 4 + index] = 0xFF;
    EXPECT_TRUE(readStoredParagraphs(empty).empty());
}

librevenge::RVNGPropertyList storyKey(int story)
{
    librevenge::RVNGPropertyList properties;
    properties.insert(storyKeyProperty, story);
    return properties;
}

void appendParagraph(SpooledDocument& document, const char* text, const librevenge::RVNGPropertyList& properties = {})
{
    document.append({DrawingCallKind::OpenParagraph, properties, {}});
    document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString(text)});
    document.append({DrawingCallKind::CloseParagraph, {}, {}});
}

const librevenge::RVNGProperty* lineHeightOf(const DrawingCall& call)
{
    return call.properties["fo:line-height"];
}

// Two boxes show paragraphs of the same letters; each takes its own story's
// spacing by place. A box with more paragraphs than its story's stored ones
// (text cut otherwise than the story), a box of a story without stored
// paragraphs and a box without a story keep theirs.
TEST(ApplyParagraphSpacing, ParagraphsTakeTheSpacingOfTheirPlaceInTheirStory)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    librevenge::RVNGPropertyList own;
    own.insert("fo:margin-bottom", 0.25);
    document.append({DrawingCallKind::StartTextObject, storyKey(4), {}});
    appendParagraph(document, "References"); // call 1
    appendParagraph(document, "References"); // call 4
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    document.append({DrawingCallKind::StartTextObject, storyKey(9), {}});
    appendParagraph(document, "References", own);     // call 9
    appendParagraph(document, "Past the story", own); // call 12
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    document.append({DrawingCallKind::StartTextObject, storyKey(5), {}});
    appendParagraph(document, "References", own); // call 17
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    document.append({DrawingCallKind::StartTextObject, {}, {}});
    appendParagraph(document, "References", own); // call 22
    document.append({DrawingCallKind::EndTextObject, {}, {}});

    applyParagraphSpacing(document, {{9, {{{3.0, false, 0, 0}, {}}}}, {4, {{{1.5, false, 0, 0}, {}}, {{2.0, false, 0, 0}, "IV."}}}});
    const std::vector<DrawingCall>& calls = document.page(0).calls;
    const struct {
        std::size_t call;
        double lineHeight; // 0: left as libmspub reported it
    } expected[] = {{1, 1.5}, {4, 2.0}, {9, 0}, {12, 0}, {17, 0}, {22, 0}};
    for (const auto& [call, lineHeight] : expected) {
        ASSERT_EQ(calls[call].kind, DrawingCallKind::OpenParagraph) << call;
        if (lineHeight == 0) {
            EXPECT_EQ(lineHeightOf(calls[call]), nullptr) << call;
            ASSERT_NE(calls[call].properties["fo:margin-bottom"], nullptr) << call;
            EXPECT_DOUBLE_EQ(calls[call].properties["fo:margin-bottom"]->getDouble(), 0.25) << call;
            continue;
        }
        ASSERT_NE(lineHeightOf(calls[call]), nullptr) << call;
        EXPECT_DOUBLE_EQ(lineHeightOf(calls[call])->getDouble(), lineHeight) << call;
    }
    ASSERT_NE(calls[4].properties[listLabelProperty], nullptr);
    EXPECT_STREQ(calls[4].properties[listLabelProperty]->getStr().cstr(), "IV.");
    EXPECT_EQ(calls[1].properties[listLabelProperty], nullptr);
}

// Labels that read as numbers stay as they are written.
TEST(ApplyParagraphSpacing, LabelsKeepTheirText)
{
    for (const char* label : {"1.", "10.", "a.", "\u2022"}) {
        SpooledDocument document;
        document.startPage(8.5, 11);
        document.append({DrawingCallKind::StartTextObject, storyKey(1), {}});
        appendParagraph(document, "Item");
        document.append({DrawingCallKind::EndTextObject, {}, {}});
        applyParagraphSpacing(document, {{1, {{{1.0, false, 0, 0}, QString::fromUtf8(label)}}}});
        const librevenge::RVNGProperty* shown = document.page(0).calls[1].properties[listLabelProperty];
        ASSERT_NE(shown, nullptr) << label;
        EXPECT_STREQ(shown->getStr().cstr(), label);
    }
}

// An inline object's text nested in its box counts its own story's
// paragraphs; the box's paragraph after it is still the box story's second.
TEST(ApplyParagraphSpacing, NestedObjectTextCountsItsOwnStory)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    document.append({DrawingCallKind::StartTextObject, storyKey(3), {}});
    appendParagraph(document, "Item"); // call 1
    document.append({DrawingCallKind::StartTextObject, storyKey(7), {}});
    appendParagraph(document, "Item"); // call 5
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    appendParagraph(document, "Item"); // call 9
    document.append({DrawingCallKind::EndTextObject, {}, {}});

    applyParagraphSpacing(document, {{7, {{{1.25, false, 0, 0}, {}}}}, {3, {{{1.5, false, 0, 0}, {}}, {{2.0, false, 0, 0}, {}}}}});
    const std::vector<DrawingCall>& calls = document.page(0).calls;
    for (const auto& [call, lineHeight] : {std::pair{1, 1.5}, std::pair{5, 1.25}, std::pair{9, 2.0}}) {
        ASSERT_NE(lineHeightOf(calls[call]), nullptr) << call;
        EXPECT_DOUBLE_EQ(lineHeightOf(calls[call])->getDouble(), lineHeight) << call;
    }
}

} // namespace
} // namespace zentrope::render
