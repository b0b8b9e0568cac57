// Reading paragraph spacing from the text stream: a stream that is cut short
// or lacks the chunks gives no paragraphs; a paragraph takes the spacing and
// label of the stored paragraph with its letters and digits, and one without
// such keeps what libmspub reported; an inline object's text keeps its own.
#include "render/readers/paragraph_spacing.h"
#include "render/joining/apply_paragraph_spacing.h"

#include "render/model/drawing_calls.h"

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

TEST(ApplyParagraphSpacing, UnmatchedParagraphsKeepTheirSpacing)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    librevenge::RVNGPropertyList properties;
    properties.insert("fo:margin-bottom", 0.25);
    document.append({DrawingCallKind::OpenParagraph, properties, {}});
    document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString("Kept as it is")});
    document.append({DrawingCallKind::CloseParagraph, {}, {}});

    applyParagraphSpacing(document, {{"Another paragraph", {1.5, false, 0, 0}, {}}});
    const librevenge::RVNGPropertyList& kept = document.page(0).calls.front().properties;
    ASSERT_NE(kept["fo:margin-bottom"], nullptr);
    EXPECT_DOUBLE_EQ(kept["fo:margin-bottom"]->getDouble(), 0.25);
    EXPECT_EQ(kept["fo:line-height"], nullptr);

    applyParagraphSpacing(document, {{"Keptasitis", {1.5, false, 0, 0}, "IV."}});
    const librevenge::RVNGPropertyList& matched = document.page(0).calls.front().properties;
    EXPECT_EQ(matched["fo:margin-bottom"], nullptr);
    ASSERT_NE(matched["fo:line-height"], nullptr);
    EXPECT_DOUBLE_EQ(matched["fo:line-height"]->getDouble(), 1.5);
    ASSERT_NE(matched[listLabelProperty], nullptr);
    EXPECT_STREQ(matched[listLabelProperty]->getStr().cstr(), "IV.");
}

// Labels that read as numbers stay as they are written.
TEST(ApplyParagraphSpacing, LabelsKeepTheirText)
{
    for (const char* label : {"1.", "10.", "a.", "\u2022"}) {
        SpooledDocument document;
        document.startPage(8.5, 11);
        document.append({DrawingCallKind::OpenParagraph, {}, {}});
        document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString("Item")});
        document.append({DrawingCallKind::CloseParagraph, {}, {}});
        applyParagraphSpacing(document, {{"Item", {1.0, false, 0, 0}, QString::fromUtf8(label)}});
        const librevenge::RVNGProperty* shown = document.page(0).calls.front().properties[listLabelProperty];
        ASSERT_NE(shown, nullptr) << label;
        EXPECT_STREQ(shown->getStr().cstr(), label);
    }
}

// An inline object's text keeps the spacing read with it, and the stored
// paragraphs of such stories match no other paragraph of the same letters.
TEST(ApplyParagraphSpacing, InlineObjectTextKeepsItsOwn)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    librevenge::RVNGPropertyList nested;
    nested.insert(inlineObjectProperty, 0);
    librevenge::RVNGPropertyList own;
    own.insert("fo:margin-bottom", 0.25);
    document.append({DrawingCallKind::StartTextObject, {}, {}});
    document.append({DrawingCallKind::StartTextObject, nested, {}});
    document.append({DrawingCallKind::OpenParagraph, own, {}});
    document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString("Item")});
    document.append({DrawingCallKind::CloseParagraph, {}, {}});
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    document.append({DrawingCallKind::OpenParagraph, {}, {}});
    document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString("Item")});
    document.append({DrawingCallKind::CloseParagraph, {}, {}});
    document.append({DrawingCallKind::EndTextObject, {}, {}});

    applyParagraphSpacing(document, {{"Item", {1.5, false, 0, 0}, {}, 7}, {"Item", {2.0, false, 0, 0}, {}, 3}}, {7});
    const std::vector<DrawingCall>& calls = document.page(0).calls;
    const librevenge::RVNGPropertyList& objectText = calls[2].properties;
    ASSERT_NE(objectText["fo:margin-bottom"], nullptr);
    EXPECT_DOUBLE_EQ(objectText["fo:margin-bottom"]->getDouble(), 0.25);
    EXPECT_EQ(objectText["fo:line-height"], nullptr);
    const librevenge::RVNGPropertyList& boxText = calls[6].properties;
    ASSERT_NE(boxText["fo:line-height"], nullptr);
    EXPECT_DOUBLE_EQ(boxText["fo:line-height"]->getDouble(), 2.0);
}

} // namespace
} // namespace zentrope::render
