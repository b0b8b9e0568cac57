// The Quill stream (Quill/QuillSub/CONTENTS), which holds a document's text:
// an index of named chunks, and the story-frame chunk that says how each
// story is set. One source for the writer and the readers. Records use the
// grammar of pubformat/contents.h.
#pragma once

#include "pubformat/contents.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zentrope::pubformat {

inline constexpr const char* quillStreamName = "Quill/QuillSub/CONTENTS";

/// The index: at quillIndexOffset a block of a 16-bit spare, a 16-bit entry
/// count and the 32-bit offset of the next block (quillNoNextBlock: none),
/// then the entries. An entry holds a 16-bit mark, a four-letter name, a
/// 16-bit id, a 32-bit spare, the name again, and the chunk's offset and
/// length.
inline constexpr std::size_t quillIndexOffset = 0x18;
inline constexpr std::size_t quillIndexBlockHeaderSize = 8;
inline constexpr std::size_t quillIndexEntrySize = 24;
inline constexpr std::size_t quillChunkNameSize = 4;
inline constexpr std::uint32_t quillNoNextBlock = 0xFFFFFFFF;
/// What Publisher writes in an entry's mark and spare.
inline constexpr std::uint16_t quillEntryMark = 0x18;
inline constexpr std::uint32_t quillEntrySpare = 1;

/// Where a chunk keeps a counted table, from the chunk's start: its count
/// (of countSize bytes) and its entries, each of which starts with entrySize
/// bytes (0: entries of lengths of their own). With headerBeforeEntries, a
/// header whose first 32 bits are its length (counting them) stands where
/// the entries would, and they follow it.
struct CountedTableLayout {
    std::size_t countPosition = 0;
    std::size_t countSize = 4;
    std::size_t entriesPosition = 0;
    std::size_t entrySize = 4;
    bool headerBeforeEntries = false;
};

/// The story-frame chunk: a 32-bit largest id, a 32-bit count n and n
/// 32-bit ids; then n entries, each a header (a 32-bit length counting
/// itself, then records), a 32-bit frame count k and k frames (each a 32-bit
/// length counting itself, then records): one frame per text box column or
/// table cell. The ids are the chunk's own: the Contents stream's stories
/// chunk (pubformat/contents.h) names the entry of each story.
inline constexpr char storyFramesChunkName[] = "MCLD";
inline constexpr CountedTableLayout storyFramesTable{.countPosition = 4, .entriesPosition = 8};

/// Header records: whether the story is hyphenated (a record without data
/// whose type is the value), and the hyphenation zone (32 bits, EMU).
inline constexpr unsigned char storyHyphenation = 0x00;
inline constexpr unsigned char storyHyphenationZone = 0x01;
inline constexpr unsigned char flagOn = 0x0A;
inline constexpr unsigned char flagOff = 0x02;
/// A word that does not fit at a line's end is hyphenated only when moving it
/// whole to the next line would leave more room than the zone. Publisher's
/// own zone, a quarter inch, stands for a story whose header gives none.
inline constexpr std::uint32_t defaultHyphenationZone = 228600;

/// Frame records: the frame's width and height (32 bits, EMU).
inline constexpr unsigned char frameWidth = 0x04;
inline constexpr unsigned char frameHeight = 0x05;

/// The text of every story, one after the other, in UTF-16.
inline constexpr char textChunkName[] = "TEXT";

/// The stories' lengths in UTF-16 units, in story order: a 32-bit count n,
/// a header whose first 32 bits are its length (counting them), then n
/// 32-bit lengths. The stories follow one another in the text chunk in this
/// order.
inline constexpr char storyLengthsChunkName[] = "STRS";
inline constexpr CountedTableLayout storyLengthsTable{.entriesPosition = 4, .headerBeforeEntries = true};

/// Each story's id, in the same order: a 32-bit spare, a 32-bit count n and
/// n 32-bit ids. A text box's shape chunk names its story by this id.
inline constexpr char storyIdsChunkName[] = "SYID";
inline constexpr CountedTableLayout storyIdsTable{.countPosition = 4, .entriesPosition = 8};

/// A story's tokens, one chunk per story whose id is the story's index: a
/// 32-bit count n, a header as above, n 32-bit boundaries (positions in the
/// story, ascending), then n token records (each a 32-bit length counting
/// itself, then records). Publisher's header holds tokenHeaderMark after
/// its length, then where the first token's stretch starts: the stretches
/// run from it, not from the story's start, each to the next boundary, so
/// the last boundary ends the last one. A record holds flags (0xFFFFFFFF:
/// no token), the length of the token's text and its kind; a field a
/// record leaves out is the record before's.
inline constexpr char storyTokensChunkName[] = "TOKN";
inline constexpr CountedTableLayout storyTokensTable{.entriesPosition = 4, .headerBeforeEntries = true};
inline constexpr std::uint32_t tokenHeaderMark = 0x0001FFFF;
inline constexpr std::size_t tokenFirstStartPosition = 8; // in the header
inline constexpr unsigned char tokenFlags = 0x00;
inline constexpr unsigned char tokenTextLength = 0x01;
inline constexpr unsigned char tokenKind = 0x02;
inline constexpr std::uint32_t noToken = 0xFFFFFFFF;
/// The page-number field; its text is the '#' Publisher shows where no page
/// number is known.
inline constexpr std::uint32_t pageNumberToken = 0xFFFFFFFB;
/// A hyperlink over the token's text. After the token records come n more
/// records, one per token, each holding (as linkAddressIndex) which address
/// of the links' table the token's link leads to (noLinkAddress: the token
/// is no link): the table lists them in an order of its own. The links'
/// table ends the chunk: a 32-bit length (the table's bytes less
/// linkTableExtra), a 32-bit count m, linkTableSpare bytes, m 32-bit
/// offsets of the addresses (from the first offset's position), and the
/// addresses, each a 16-bit length in characters and UTF-16 text.
inline constexpr std::uint32_t hyperlinkToken = 1;
inline constexpr unsigned char linkAddressIndex = 0x00;
/// The per-token record's index of a token that is no link.
inline constexpr std::uint32_t noLinkAddress = 0xFFFFFFFF;
inline constexpr std::size_t linkTableExtra = 20;
inline constexpr std::size_t linkTableSpare = 12;

/// Paragraph property runs: a 16-bit count n, six spare bytes, n 32-bit
/// ends (the stream offset just past each run's last text byte) and n
/// 16-bit offsets, from the chunk's start, of each run's properties (a
/// 32-bit length counting itself, then records); offset 0: none. A run ends
/// with the first character that reaches its end.
inline constexpr char paragraphRunsChunkName[] = "FDPP";
inline constexpr CountedTableLayout propertyRunsTable{.countSize = 2, .entriesPosition = 8, .entrySize = 6};

/// Character property runs, laid out as paragraph runs.
inline constexpr char characterRunsChunkName[] = "FDPC";

/// Font names: a 32-bit spare, a 32-bit count n, twelve spare bytes and n
/// 32-bit spares, then n entries of a 16-bit length in characters, the
/// UTF-16 name and a 32-bit spare. An entry without a name takes no index.
inline constexpr char fontsChunkName[] = "FONT";
inline constexpr CountedTableLayout fontsTable{.countPosition = 4, .entriesPosition = 20};

/// Text colours: a 32-bit count n, eight spare bytes, then n entries (a
/// 32-bit length counting itself, then records) whose colour record holds
/// 0x00BBGGRR or 0x08nnnnnn for the palette's colour n.
inline constexpr char textColorsChunkName[] = "PL  ";
inline constexpr CountedTableLayout textColorsTable{.entriesPosition = 12, .entrySize = 0};
inline constexpr unsigned char textColorValue = 0x01;

/// Character property records: bold, italic, small and all capitals
/// (present: on), size (32 bits, EMU), raised or lowered text, the text
/// colour's index in the text colours, directly or in a container's colour
/// record, and the font's index in the font names, in the first record of a
/// container's first entry.
inline constexpr unsigned char characterBold = 0x02;
inline constexpr unsigned char characterItalic = 0x03;
inline constexpr unsigned char characterScript = 0x0F;
inline constexpr unsigned char characterSmallCaps = 0x13;
inline constexpr unsigned char characterAllCaps = 0x14;
inline constexpr unsigned char characterSize = 0x0C;
inline constexpr unsigned char characterColorIndex = 0x2E;
inline constexpr unsigned char characterColor = 0x44;
inline constexpr unsigned char colorContainerIndex = 0x00;
inline constexpr unsigned char characterFont = 0x24;
inline constexpr unsigned char fontContainerEntry = 0x00;
inline constexpr unsigned char fontContainerIndex = 0x00;
/// Publisher writes bold, italic and the size twice, the second time under
/// these ids.
inline constexpr unsigned char characterBoldAgain = 0x37;
inline constexpr unsigned char characterItalicAgain = 0x38;
inline constexpr unsigned char characterSizeAgain = 0x39;
/// Hollow, shadowed, raised and sunk letters (present: on), the underline's
/// kind and the text's language (a Windows locale id), 32 bits each.
inline constexpr unsigned char characterOutline = 0x04;
inline constexpr unsigned char characterShadow = 0x05;
inline constexpr unsigned char characterEmboss = 0x16;
inline constexpr unsigned char characterEngrave = 0x17;
inline constexpr unsigned char characterUnderline = 0x1E;
inline constexpr unsigned char characterLocale = 0x12;

/// The script record's values: raised or lowered (and smaller) text.
inline constexpr std::uint32_t superscript = 1;
inline constexpr std::uint32_t subscript = 2;

/// The underline record's values: one line, two, one line of twice the
/// weight.
inline constexpr std::uint32_t singleUnderline = 1;
inline constexpr std::uint32_t doubleUnderline = 3;
inline constexpr std::uint32_t thickUnderline = 6;

/// Style sheets; the second holds the styles: a 32-bit spare, a 32-bit
/// count n, twelve spare bytes, then n 32-bit offsets (from the first
/// offset's position) of the elements, each a 16-bit spare and properties
/// as above: a character and a paragraph element per style, the style of
/// index 0 being the one paragraphs fall back to.
inline constexpr char styleSheetChunkName[] = "STSH";
inline constexpr CountedTableLayout styleSheetTable{.countPosition = 4, .entriesPosition = 20};
inline constexpr std::size_t styleElementSpare = 2;
/// The first style sheet tells each style's kind, laid out as the second:
/// per style, in the same order, a 16-bit spare and a signed 32-bit kind,
/// -(n + 1) for Word's built-in style n (0 normal text, 1 to 9 heading 1 to
/// 9, 34 caption, 66 body text).
inline constexpr std::size_t styleKindSpare = 2;
/// The kind of Word's built-in style n.
constexpr std::int32_t styleKindOfBuiltInStyle(int n)
{
    return -(n + 1);
}
/// Word's built-in style of normal text.
inline constexpr int normalTextStyle = 0;
/// Word's heading styles run from heading 1 to this one.
inline constexpr int deepestWordHeading = 9;
/// The kind of Word's heading style n (1 to deepestWordHeading).
constexpr std::int32_t styleKindOfHeading(int heading)
{
    return styleKindOfBuiltInStyle(heading);
}
/// The heading a style kind is (1 for heading 1), or 0. Publisher tags the
/// paragraphs of heading 1 to 6 as headings, those of heading 7 as body
/// text (the pairs show both).
constexpr int headingOfStyleKind(std::int32_t kind)
{
    constexpr int taggedHeadings = 6;
    return kind <= styleKindOfHeading(1) && kind >= styleKindOfHeading(taggedHeadings) ? -kind - 1 : 0;
}

/// Where each cell of a table's story ends: a 32-bit count (one less than
/// the cells), eight spare bytes and a 32-bit end per cell, one chunk per
/// table story, whose index is the chunk's id.
inline constexpr char tableCellEndsChunkName[] = "TCD ";
inline constexpr CountedTableLayout tableCellEndsTable{.entriesPosition = 12};

/// Paragraph alignment (32 bits, of which the low byte says it) and right
/// indent (32 bits, EMU).
inline constexpr unsigned char paragraphAlignment = 0x04;
inline constexpr unsigned char paragraphRightIndent = 0x0E;
inline constexpr std::uint32_t leftAlignment = 0;
inline constexpr std::uint32_t rightAlignment = 1;
inline constexpr std::uint32_t centerAlignment = 2;
inline constexpr std::uint32_t justifiedAlignment = 6;
constexpr std::uint32_t alignmentOf(std::uint32_t value)
{
    return value & 0xFF;
}

/// Paragraph property records (32 bits unless said): the style the
/// paragraph's unset properties come from, line spacing, space before and
/// after (EMU). Line spacing with bit 0 set is (value - 1) eighths of an
/// EMU; with bit 1 set, (value - 2) in units of which 1219200 is single
/// spacing.
inline constexpr unsigned char paragraphStyleIndex = 0x19;
inline constexpr unsigned char paragraphLineSpacing = 0x34;
inline constexpr unsigned char paragraphSpaceBefore = 0x12;
inline constexpr unsigned char paragraphSpaceAfter = 0x13;
inline constexpr std::uint32_t lineSpacingInEighthsOfEmu = 1;
inline constexpr std::uint32_t lineSpacingInLines = 2;
inline constexpr double singleLineSpacing = 1219200.0;

/// A paragraph's line spacing: points, or a multiple of single spacing.
struct LineSpacing {
    double amount = 1.0;
    bool inPoints = false;
};

/// The line spacing a line spacing record's value gives; nothing for a value
/// that says neither unit.
constexpr std::optional<LineSpacing> lineSpacingOf(std::uint32_t value)
{
    if (value & lineSpacingInEighthsOfEmu)
        return LineSpacing{(value - lineSpacingInEighthsOfEmu) / 8.0 / emuPerInch * 72.0, true};
    if (value & lineSpacingInLines)
        return LineSpacing{(value - lineSpacingInLines) / singleLineSpacing, false};
    return std::nullopt;
}

/// The line spacing record's value for spacing of this many lines.
inline std::uint32_t lineSpacingValue(double lines)
{
    return static_cast<std::uint32_t>(std::lround(lines * singleLineSpacing)) + lineSpacingInLines;
}

/// Paragraph indents (32 bits, EMU): the first line's from the left
/// indent (signed), and the left indent.
inline constexpr unsigned char paragraphFirstLineIndent = 0x0C;
inline constexpr unsigned char paragraphLeftIndent = 0x0D;

/// A list paragraph's label: a container whose numbering record says how
/// items are numbered (Word's numbering formats: decimal, upper and lower
/// Roman, upper and lower letters, or a bullet) and whose bullet record
/// holds the bullet's character (in the bullet font, below; without the
/// record, the Symbol font's bullet).
inline constexpr unsigned char paragraphList = 0x57;
inline constexpr unsigned char listNumbering = 0x00;
inline constexpr unsigned char listBulletCharacter = 0x01;
inline constexpr std::uint32_t decimalNumbering = 0;
inline constexpr std::uint32_t upperRomanNumbering = 1;
inline constexpr std::uint32_t lowerRomanNumbering = 2;
inline constexpr std::uint32_t upperLetterNumbering = 3;
inline constexpr std::uint32_t lowerLetterNumbering = 4;
inline constexpr std::uint32_t listBullet = 0x17;
inline constexpr std::uint32_t defaultBulletCharacter = 0xB7;
/// A list paragraph's bullet font: its index (16 bits) in the font names.
/// A bullet of a symbol font is its code there (Symbol's 0xB7), or that
/// code's private-use form U+F000 + code (Webdings' 0xF034); without the
/// record, the font is Symbol.
inline constexpr unsigned char paragraphBulletFont = 0x03;
/// A list paragraph's bullet size (32 bits, EMU); without the record, the
/// bullet takes the size of the paragraph's first run.
inline constexpr unsigned char paragraphBulletSize = 0x02;
inline constexpr const char* defaultBulletFont = "Symbol";

} // namespace zentrope::pubformat
