// Reading the Quill stream's paragraph properties and style sheet
// (pubformat/quill.h).
#include "render/paragraph_styles.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/quill_index.h"

#include <algorithm>
#include <cmath>

namespace zentrope::render {
namespace {

using namespace pubformat;

// A paragraph's end as a stream offset, with the spacings its own property block sets;
// readParagraphStyles assigns it to the story whose end it does not pass.
struct ParagraphEnd {
    std::uint32_t end = 0; // stream offset just past the paragraph's text
    ParagraphSettings settings;
};

// The records of a property block: a 32-bit length counting itself, then records.
std::optional<std::vector<Record>> propertyBlock(const Bytes& bytes, std::size_t position)
{
    // Comparing position with the size first keeps size minus position from wrapping round when
    // position lies past the end.
    if (position > bytes.size() || bytes.size() - position < 4)
        return std::nullopt;
    const std::uint32_t length = u32At(bytes, position);
    // A length under 4 could not count itself, and one running past the bytes is refused; a length
    // of 4 leaves an empty range of records.
    if (length < 4 || length > bytes.size() - position)
        return std::nullopt;
    return recordsIn(bytes, position + 4, position + length);
}

// Reads a paragraph-properties chunk: a little-endian 16-bit count, a gap, then count 32-bit end
// offsets followed by count 16-bit offsets, from the chunk's start, of each property block. With
// count 3 the ends sit at table, table+4 and table+8, the block offsets at table+12, +14 and +16.
std::optional<std::vector<ParagraphEnd>> paragraphEndsIn(const Bytes& bytes, const QuillChunk& chunk)
{
    if (chunk.length < paragraphCountSize + paragraphTableGap)
        return std::nullopt;
    const std::size_t count = std::size_t(bytes[chunk.offset]) | std::size_t(bytes[chunk.offset + 1]) << 8;
    const std::size_t table = chunk.offset + paragraphCountSize + paragraphTableGap;
    // Each paragraph needs 4 bytes of end and 2 of block offset, so the chunk must hold 6 bytes
    // per paragraph after the table starts.
    if ((chunk.offset + chunk.length - table) / 6 < count)
        return std::nullopt;
    std::vector<ParagraphEnd> ends;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t blockAt = table + 4 * count + 2 * index;
        const std::size_t block = chunk.offset + (std::size_t(bytes[blockAt]) | std::size_t(bytes[blockAt + 1]) << 8);
        const auto records = propertyBlock(bytes, block);
        if (!records)
            return std::nullopt;
        ParagraphEnd paragraph{u32At(bytes, table + 4 * index), {}};
        for (const Record& record : *records) {
            // The flags are or-ed over all records, so only which ids appear counts, not their
            // values or how often.
            paragraph.settings.namesStyle |= record.id == paragraphStyle;
            paragraph.settings.setsLineSpacing |= record.id == paragraphLineSpacing;
            paragraph.settings.setsSpaceBefore |= record.id == paragraphSpaceBefore;
            paragraph.settings.setsSpaceAfter |= record.id == paragraphSpaceAfter;
        }
        ends.push_back(paragraph);
    }
    return ends;
}

// Reads the Normal style's spacings: a 32-bit element count at offset 4, then from
// styleOffsetsPosition 32-bit offsets relative to that position; the Normal element's property
// block starts 2 bytes into it.
std::optional<NormalSpacing> normalSpacingIn(const Bytes& bytes, const QuillChunk& chunk)
{
    if (chunk.length < styleOffsetsPosition)
        return std::nullopt;
    const std::uint32_t count = u32At(bytes, chunk.offset + 4);
    if (count <= normalParagraphStyleElement || (chunk.length - styleOffsetsPosition) / 4 < count)
        return std::nullopt;
    const std::size_t element = chunk.offset + styleOffsetsPosition
        + u32At(bytes, chunk.offset + styleOffsetsPosition + 4 * normalParagraphStyleElement);
    const auto records = propertyBlock(bytes, element + 2);
    if (!records)
        return std::nullopt;
    NormalSpacing normal;
    for (const Record& record : *records) {
        if (!holdsNumber(record))
            continue;
        if (record.id == paragraphSpaceBefore)
            normal.spaceBeforeInches = record.value / emuPerInch;
        else if (record.id == paragraphSpaceAfter)
            normal.spaceAfterInches = record.value / emuPerInch;
        else if (record.id == paragraphLineSpacing && (record.value & lineSpacingInPoints))
            normal.lineSpacingPoints = (record.value - lineSpacingInPoints) / 8.0 * 72.0 / emuPerInch;
        else if (record.id == paragraphLineSpacing && (record.value & lineSpacingInLines))
            normal.lineSpacingFactor = (record.value - lineSpacingInLines) / emuPerInch * 72.0 / 96.0;
    }
    return normal;
}

} // namespace

std::optional<ParagraphStyles> readParagraphStyles(const Bytes& quill)
{
    const auto chunks = readQuillIndex(quill);
    if (!chunks)
        return std::nullopt;
    const QuillChunk *text = nullptr, *lengths = nullptr, *ids = nullptr, *styleSheet = nullptr;
    int styleSheets = 0;
    std::vector<ParagraphEnd> paragraphs;
    for (const QuillChunk& chunk : *chunks) {
        if (chunk.name == textChunkName)
            text = &chunk;
        else if (chunk.name == storyLengthsChunkName)
            lengths = &chunk;
        else if (chunk.name == storyIdsChunkName)
            ids = &chunk;
        else if (chunk.name == styleSheetChunkName && styleSheets++ == 1)
            styleSheet = &chunk;
        else if (chunk.name == paragraphPropertiesChunkName) {
            const auto ends = paragraphEndsIn(quill, chunk);
            if (!ends)
                return std::nullopt;
            paragraphs.insert(paragraphs.end(), ends->begin(), ends->end());
        }
    }
    if (!text || !lengths || !ids || !styleSheet || lengths->length < 8 || ids->length < 8)
        return std::nullopt;
    const auto normal = normalSpacingIn(quill, *styleSheet);
    if (!normal)
        return std::nullopt;
    ParagraphStyles styles{*normal, {}};

    // The lengths chunk gives the story count, then a 32-bit word saying how far past offset+4 its
    // table starts; the ids chunk has its count at 4 and ids from 8.
    const std::uint32_t storyCount = u32At(quill, lengths->offset);
    const std::size_t lengthsAt = std::size_t(lengths->offset) + 4 + u32At(quill, lengths->offset + 4);
    const std::uint32_t idCount = u32At(quill, ids->offset + 4);
    if (lengthsAt > quill.size() || (quill.size() - lengthsAt) / 4 < storyCount || (ids->length - 8) / 4 < idCount)
        return std::nullopt;
    std::size_t storyStart = text->offset, next = 0, previousEnd = text->offset;
    for (std::uint32_t story = 0; story < storyCount && story < idCount; ++story) {
        // A story's length counts two-byte units: a length of 50 ends the story 100 bytes after
        // its start, and the next story starts there.
        const std::size_t storyEnd = storyStart + 2 * std::size_t(u32At(quill, lengthsAt + 4 * story));
        // operator[] makes an entry even for a story without paragraphs, and two stories with one
        // id share one list.
        std::vector<ParagraphSettings>& settings = styles.stories[u32At(quill, ids->offset + 8 + 4 * story)];
        for (; next < paragraphs.size() && paragraphs[next].end <= storyEnd; ++next) {
            // A paragraph without text is not reported.
            if (paragraphs[next].end > previousEnd)
                settings.push_back(paragraphs[next].settings);
            previousEnd = std::max<std::size_t>(previousEnd, paragraphs[next].end);
        }
        storyStart = storyEnd;
    }
    return styles;
}

// Null when no box has the size, when two do, or when the one story found has no paragraphs read.
const std::vector<ParagraphSettings>* paragraphsOfBox(const ParagraphStyles& styles, const std::map<std::uint32_t, BoxSize>& boxes,
                                                      double widthInches, double heightInches)
{
    const std::vector<ParagraphSettings>* match = nullptr;
    for (const auto& [story, box] : boxes) {
        if (!sameSize(box, widthInches, heightInches))
            continue;
        const auto found = styles.stories.find(story);
        if (match || found == styles.stories.end())
            return nullptr;
        match = &found->second;
    }
    return match;
}

void addNormalSpacing(librevenge::RVNGPropertyList& paragraph, const ParagraphSettings& settings, const NormalSpacing& normal)
{
    if (settings.namesStyle)
        return;
    // A line height already present wins. A factor within 0.005 of 1 counts as single spacing and
    // is not written, so a height in points is tried instead; 1.19 is written as a percentage.
    if (!settings.setsLineSpacing && !paragraph["fo:line-height"]) {
        if (normal.lineSpacingFactor && std::abs(*normal.lineSpacingFactor - 1.0) > 0.005)
            paragraph.insert("fo:line-height", *normal.lineSpacingFactor, librevenge::RVNG_PERCENT);
        else if (normal.lineSpacingPoints)
            paragraph.insert("fo:line-height", *normal.lineSpacingPoints, librevenge::RVNG_POINT);
    }
    if (!settings.setsSpaceBefore && !paragraph["fo:margin-top"] && normal.spaceBeforeInches > 0)
        paragraph.insert("fo:margin-top", normal.spaceBeforeInches);
    if (!settings.setsSpaceAfter && !paragraph["fo:margin-bottom"] && normal.spaceAfterInches > 0)
        paragraph.insert("fo:margin-bottom", normal.spaceAfterInches);
}

} // namespace zentrope::render
