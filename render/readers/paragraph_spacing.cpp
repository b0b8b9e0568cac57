// Reading paragraph runs and styles of the Quill stream (pubformat/quill.h).
#include "render/readers/paragraph_spacing.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/readers/publisher_records.h"
#include "render/readers/quill_chunks.h"

#include <algorithm>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// The spacing and list records of one set of paragraph properties.
struct SpacingRecords {
    std::optional<std::uint32_t> styleIndex, lineSpacing, spaceBefore, spaceAfter, numbering, bullet;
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
        const auto spacing = spacingRecordsOf(bytes, style.paragraph);
        if (!spacing)
            return std::nullopt;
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
    const SpacingRecords none;
    const SpacingRecords& base = styles.empty() ? none : styles.front();
    const SpacingRecords& style = own.styleIndex && *own.styleIndex < styles.size() ? styles[*own.styleIndex] : base;
    const auto pick = [&](std::optional<std::uint32_t> SpacingRecords::*field) {
        return (own.*field) ? own.*field : (style.*field) ? style.*field : base.*field;
    };
    SpacingRecords resolved;
    resolved.lineSpacing = pick(&SpacingRecords::lineSpacing);
    resolved.spaceBefore = pick(&SpacingRecords::spaceBefore);
    resolved.spaceAfter = pick(&SpacingRecords::spaceAfter);
    // A list's numbering and bullet go together.
    const SpacingRecords& list = own.numbering ? own : style.numbering ? style : base;
    resolved.numbering = list.numbering;
    resolved.bullet = list.bullet;
    return resolved;
}

// Spacing from resolved records: single spacing and no space when unset.
ParagraphSpacing spacingOf(const SpacingRecords& records)
{
    ParagraphSpacing spacing;
    if (const auto line = records.lineSpacing) {
        if (*line & 1) {
            spacing.lineSpacing = (*line - 1) / 8.0 / emuPerInch * 72.0;
            spacing.lineSpacingInPoints = true;
        } else if (*line & 2) {
            spacing.lineSpacing = (*line - 2) / singleLineSpacing;
        }
    }
    spacing.spaceBeforeInches = records.spaceBefore.value_or(0) / emuPerInch;
    spacing.spaceAfterInches = records.spaceAfter.value_or(0) / emuPerInch;
    return spacing;
}

// Symbol-font bullets as Unicode characters; other ASCII codes stand as
// they are, and the rest of a symbol font's codes (its upper half, which
// Latin-1 would show as accented letters, and the private use area) become a
// plain bullet.
QString bulletOf(std::uint32_t code)
{
    switch (code & 0xFF) {
    case 0xA7:
        return QStringLiteral("\u2663");
    case 0xA8:
        return QStringLiteral("\u2666");
    case 0xA9:
        return QStringLiteral("\u2665");
    case 0xAA:
        return QStringLiteral("\u2660");
    case 0xB7:
        return QStringLiteral("\u2022");
    default:
        break;
    }
    if ((code >= 0x20 && code < 0x7F) || (code >= 0x100 && code < 0xE000))
        return QString(QChar(char16_t(code)));
    return QStringLiteral("\u2022");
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
        return bulletOf(bullet.value_or(0xB7));
    case 1:
        return romanOf(number) + '.';
    case 2:
        return romanOf(number).toLower() + '.';
    case 3:
        return lettersOf(number) + '.';
    case 4:
        return lettersOf(number).toLower() + '.';
    default:
        return QString::number(number) + '.';
    }
}

} // namespace

QString paragraphKeyOf(const QString& text)
{
    QString key;
    for (const QChar character : text)
        if (character.isLetterOrNumber())
            key += character;
    return key;
}

std::vector<StoredParagraph> readStoredParagraphs(const Bytes& bytes)
{
    const auto texts = quillChunksNamed(bytes, textChunkName);
    const auto runs = readRuns(bytes);
    const auto styles = readStyles(bytes);
    if (!texts || texts->empty() || !runs || !styles)
        return {};
    // Where each story's text ends, in characters from the first.
    std::vector<std::pair<std::size_t, std::uint32_t>> storyEnds;
    if (const auto stories = readQuillStories(bytes)) {
        std::size_t storyEnd = 0;
        for (const QuillStory& story : *stories)
            storyEnds.emplace_back(storyEnd += story.length, story.id);
    }
    const QuillChunk text = texts->front();
    std::vector<StoredParagraph> paragraphs;
    std::size_t position = text.offset;
    const std::size_t end = std::size_t(text.offset) + text.length - text.length % 2;
    std::optional<std::uint32_t> numbering;
    int number = 0;
    for (const ParagraphRun& run : *runs) {
        // A run ends with the first character that reaches its end, as
        // libmspub reads it: every run takes one character at least.
        const std::size_t first = (position - text.offset) / 2;
        const auto story = std::upper_bound(storyEnds.begin(), storyEnds.end(), first,
                                            [](std::size_t character, const auto& storyEnd) { return character < storyEnd.first; });
        QString characters;
        while (position < end) {
            characters += QChar(char16_t(bytes[position] | bytes[position + 1] << 8));
            position += 2;
            if (position >= run.end)
                break;
        }
        const SpacingRecords resolved = resolve(run.spacing, *styles);
        // Items are numbered on from the list item before, when it is
        // numbered the same way.
        number = resolved.numbering && resolved.numbering == numbering ? number + 1 : 1;
        numbering = resolved.numbering;
        paragraphs.push_back({paragraphKeyOf(characters), spacingOf(resolved),
                              numbering ? labelOf(*numbering, resolved.bullet, number) : QString(),
                              story != storyEnds.end() ? std::optional(story->second) : std::nullopt});
        if (position >= end)
            break;
    }
    return paragraphs;
}

} // namespace zentrope::render
