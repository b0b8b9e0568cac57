// Reading paragraph runs and styles of the Quill stream (pubformat/quill.h).
#include "render/readers/paragraph_spacing.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/readers/publisher_records.h"
#include "render/readers/quill_chunks.h"
#include <algorithm>
#include "render/readers/style_chain.h"
#include <map>
#include <optional>
#include <string>

namespace zentrope::render {
namespace {

using namespace pubformat;

// The spacing and list records of one set of paragraph properties.
struct SpacingRecords {
    std::optional<std::uint32_t> styleIndex, lineSpacing, spaceBefore, spaceAfter, numbering, bullet, bulletFont, bulletSize;
    /// For a style: the heading it is (pubformat::headingOfStyleKind), or 0.
    int heading = 0;
};

std::optional<SpacingRecords> spacingRecordsOf(const Bytes& bytes, const std::vector<Record>& records)
{
    SpacingRecords spacing;
    for (const Record& record : records) {
        if (!holdsNumber(record))
            continue;
        if (record.id == paragraphStyleIndex)
            spacing.styleIndex = record.value;
        else if (record.id == paragraphLineSpacing)
            spacing.lineSpacing = record.value;
        else if (record.id == paragraphSpaceBefore)
            spacing.spaceBefore = record.value;
        else if (record.id == paragraphSpaceAfter)
            spacing.spaceAfter = record.value;
        else if (record.id == paragraphBulletFont)
            spacing.bulletFont = record.value;
        else if (record.id == paragraphBulletSize)
            spacing.bulletSize = record.value;
    }
    for (const Record& record : records) {
        if (record.id != paragraphList)
            continue;
        const auto list = recordsOf(bytes, record);
        if (!list)
            return std::nullopt;
        spacing.numbering = listBullet;
        for (const Record& item : *list) {
            if (item.id == listNumbering && holdsNumber(item))
                spacing.numbering = item.value;
            else if (item.id == listBulletCharacter && holdsNumber(item))
                spacing.bullet = item.value;
        }
    }
    return spacing;
}

// The paragraph elements of the style sheet, by style index.
std::optional<std::vector<SpacingRecords>> readStyles(const Bytes& bytes)
{
    const auto sheet = readQuillStyles(bytes);
    if (!sheet)
        return std::nullopt;
    std::vector<SpacingRecords> styles;
    for (const QuillStyle& style : *sheet) {
        auto spacing = spacingRecordsOf(bytes, style.paragraph);
        if (!spacing)
            return std::nullopt;
        spacing->heading = style.heading;
        styles.push_back(*spacing);
    }
    return styles;
}

struct ParagraphRun {
    std::uint32_t end = 0;
    SpacingRecords spacing;
};

std::optional<std::vector<ParagraphRun>> readRuns(const Bytes& bytes)
{
    const auto quillRuns = readQuillRuns(bytes, paragraphRunsChunkName);
    if (!quillRuns)
        return std::nullopt;
    std::vector<ParagraphRun> runs;
    for (const QuillRun& quillRun : *quillRuns) {
        const auto spacing = spacingRecordsOf(bytes, quillRun.properties);
        if (!spacing)
            return std::nullopt;
        runs.push_back({quillRun.end, *spacing});
    }
    return runs;
}

// A paragraph's records: its own, else its style's, else the style of
// index 0's.
SpacingRecords resolve(const SpacingRecords& own, const std::vector<SpacingRecords>& styles)
{
    const StyleChain<SpacingRecords> pick(own, own.styleIndex, styles);
    SpacingRecords resolved;
    resolved.lineSpacing = pick(&SpacingRecords::lineSpacing);
    resolved.spaceBefore = pick(&SpacingRecords::spaceBefore);
    resolved.spaceAfter = pick(&SpacingRecords::spaceAfter);
    // A list's numbering, bullet and bullet font go together.
    const SpacingRecords& list = pick.recordsHolding(&SpacingRecords::numbering);
    resolved.numbering = list.numbering;
    resolved.bullet = list.bullet;
    resolved.bulletFont = list.bulletFont;
    resolved.bulletSize = list.bulletSize;
    return resolved;
}

// Spacing from resolved records: single spacing and no space when unset.
ParagraphSpacing spacingOf(const SpacingRecords& records)
{
    ParagraphSpacing spacing;
    if (const auto line = records.lineSpacing ? lineSpacingOf(*records.lineSpacing) : std::nullopt) {
        spacing.lineSpacing = line->amount;
        spacing.lineSpacingInPoints = line->inPoints;
    }
    spacing.spaceBeforeInches = records.spaceBefore.value_or(0) / emuPerInch;
    spacing.spaceAfterInches = records.spaceAfter.value_or(0) / emuPerInch;
    return spacing;
}

QString romanOf(int number)
{
    static const std::pair<int, const char*> numerals[]
        = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
           {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString roman;
    for (const auto& [value, letters] : numerals)
        for (; number >= value; number -= value)
            roman += QLatin1String(letters);
    return roman;
}

QString lettersOf(int number)
{
    QString letters;
    for (; number > 0; number = (number - 1) / 26)
        letters.prepend(QChar('A' + (number - 1) % 26));
    return letters;
}

// The label of the number-th item (from 1) of a list numbered so, with the
// period Publisher puts after numbers.
QString labelOf(std::uint32_t numbering, std::optional<std::uint32_t> bullet, int number)
{
    switch (numbering) {
    case listBullet:
        return QString::fromStdU32String(std::u32string(1, bullet.value_or(defaultBulletCharacter)));
    case upperRomanNumbering:
        return romanOf(number) + '.';
    case lowerRomanNumbering:
        return romanOf(number).toLower() + '.';
    case upperLetterNumbering:
        return lettersOf(number) + '.';
    case lowerLetterNumbering:
        return lettersOf(number).toLower() + '.';
    case decimalNumbering:
    default:
        return QString::number(number) + '.';
    }
}

} // namespace

std::map<std::uint32_t, std::vector<StoredParagraph>> readStoredParagraphs(const Bytes& bytes)
{
    const auto texts = quillChunksNamed(bytes, textChunkName);
    const auto runs = readRuns(bytes);
    const auto styles = readStyles(bytes);
    const auto stories = readQuillStories(bytes);
    if (!texts || texts->empty() || !runs || !styles || !stories)
        return {};
    // A document without font names still has its spacing.
    const std::vector<QString> fonts = readQuillFonts(bytes).value_or(std::vector<QString>{});
    const QuillChunk text = texts->front();
    std::map<std::uint32_t, std::vector<StoredParagraph>> paragraphs;
    ByteCursor textCursor = chunkCursor(bytes, text);
    auto run = runs->begin();
    std::optional<std::uint32_t> numbering;
    int number = 0;
    const auto addParagraph = [&](std::vector<StoredParagraph>& story) {
        const SpacingRecords resolved = resolve(run->spacing, *styles);
        // Items are numbered on from the list item before, when it is
        // numbered the same way.
        number = resolved.numbering && resolved.numbering == numbering ? number + 1 : 1;
        numbering = resolved.numbering;
        StoredParagraph stored{spacingOf(resolved), numbering ? labelOf(*numbering, resolved.bullet, number) : QString()};
        if (numbering == listBullet) {
            stored.labelFont = resolved.bulletFont && *resolved.bulletFont < fonts.size() ? fonts[*resolved.bulletFont]
                                                                                          : QString::fromLatin1(defaultBulletFont);
            stored.labelSizeInches = resolved.bulletSize.value_or(0) / emuPerInch;
        }
        // A heading is a paragraph of a heading style it names itself.
        const std::optional<std::uint32_t> styleIndex = run->spacing.styleIndex;
        stored.heading = styleIndex && *styleIndex < styles->size() ? (*styles)[*styleIndex].heading : 0;
        story.push_back(stored);
    };
    for (const QuillStory& story : *stories) {
        std::vector<StoredParagraph>& storyParagraphs = paragraphs[story.id];
        // A paragraph ends with the character that reaches its run's end, or
        // with the story; a run cut by the story's end goes on in the next.
        bool open = false;
        for (std::uint32_t character = 0; character < story.length && run != runs->end() && textCursor.skip(2); ++character) {
            open = true;
            if (textCursor.position() >= run->end) {
                addParagraph(storyParagraphs);
                ++run;
                open = false;
            }
        }
        if (open && run != runs->end())
            addParagraph(storyParagraphs);
    }
    return paragraphs;
}

} // namespace zentrope::render
