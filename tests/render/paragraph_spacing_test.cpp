// Reading paragraph spacing from the text stream: a stream that is cut short
// or lacks the chunks gives no paragraphs; a paragraph takes the spacing and
// label of the stored paragraph with its letters and digits, and one without
// such keeps what libmspub reported.
#include "render/paragraph_spacing.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

TEST(ReadStoredParagraphs, DamagedOrMissingChunksGiveNone)
{
    const unsigned char shortStream[] = {0, 1, 2, 3};
    librevenge::RVNGStringStream cut(shortStream, sizeof shortStream);
    EXPECT_TRUE(readStoredParagraphs(cut).empty());

    // An index block at 0x18 that lists no chunk and ends the index.
    std::vector<unsigned char> empty(0x18 + 8, 0);
    for (int index = 0; index < 4; ++index)
        empty[0x18 + 4 + index] = 0xFF;
    librevenge::RVNGStringStream noChunks(empty.data(), static_cast<unsigned>(empty.size()));
    EXPECT_TRUE(readStoredParagraphs(noChunks).empty());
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
    ASSERT_NE(matched["zentrope:list-label"], nullptr);
    EXPECT_STREQ(matched["zentrope:list-label"]->getStr().cstr(), "IV.");
}

} // namespace
} // namespace zentrope::render
