// Reading the stories' text, runs, styles, fonts and colours from the Quill
// stream (pubformat/quill.h), run for run as libmspub splits them.
#include "render/joining/story_text.h"

#include "render/joining/locale_names.h"

#include "render/readers/palette.h"
#include "render/readers/quill_chunks.h"
#include "render/readers/style_chain.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"

#include <QString>

#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// libmspub puts black first in a palette of fewer than eight colours.
constexpr std::size_t smallestPalette = 8;

// The flags are set just by their record being present, so no record clears one. The optionals
// stay empty when their record is absent or holds no number.
struct CharacterRecords {
    bool bold = false, italic = false, smallCaps = false, allCaps = false;
    std::optional<std::uint32_t> size, color, font, script, locale;
};

// The colour index a colour container holds.
std::optional<std::uint32_t> colorIndexIn(const Bytes& bytes, const Record& container)
{
    // Returns the first numeric colour-index record. Returns nothing when the container cannot be
    // read or lacks one.
    if (const auto records = recordsOf(bytes, container))
        for (const Record& record : *records)
            if (record.id == colorContainerIndex && holdsNumber(record))
                return record.value;
    return std::nullopt;
}

// The font index a font container holds: the first record of its first entry.
std::optional<std::uint32_t> fontIndexIn(const Bytes& bytes, const Record& container)
{
    const auto records = recordsOf(bytes, container);
    if (!records)
        return std::nullopt;
    // Only the first GeneralContainer entry is examined. If its first field is not a number, the
    // result is nothing, even when later entries hold one.
    for (const Record& entry : *records) {
        if (entry.type != GeneralContainer)
            continue;
        const auto fields = recordsOf(bytes, entry);
        if (fields && !fields->empty() && holdsNumber(fields->front()))
            return fields->front().value;
        return std::nullopt;
    }
    return std::nullopt;
}

CharacterRecords characterRecordsOf(const Bytes& bytes, const std::vector<Record>& records)
{
    CharacterRecords character;
    // A later record of the same id overrides an earlier one. A characterColor container without
    // an index clears a colour set by characterColorIndex before it.
    for (const Record& record : records) {
        switch (record.id) {
        case characterBold:
            character.bold = true;
            break;
        case characterItalic:
            character.italic = true;
            break;
        case characterSmallCaps:
            character.smallCaps = true;
            break;
        case characterAllCaps:
            character.allCaps = true;
            break;
        case characterSize:
            if (holdsNumber(record))
                character.size = record.value;
            break;
        case characterScript:
            if (holdsNumber(record))
                character.script = record.value;
            break;
        case characterColorIndex:
            if (holdsNumber(record))
                character.color = record.value;
            break;
        case characterColor:
            character.color = colorIndexIn(bytes, record);
            break;
        case characterFont:
            character.font = fontIndexIn(bytes, record);
            break;
        case characterLocale:
            if (holdsNumber(record))
                character.locale = record.value;
            break;
        default:
            break;
        }
    }
    return character;
}

struct ParagraphRecords {
    std::optional<std::uint32_t> styleIndex, alignment, lineSpacing, spaceBefore, spaceAfter, firstLineIndent, leftIndent, rightIndent;
};

ParagraphRecords paragraphRecordsOf(const std::vector<Record>& records)
{
    ParagraphRecords paragraph;
    // Records that hold no number are skipped. The member-pointer table maps each id to its field,
    // and the last matching record wins.
    for (const Record& record : records) {
        if (!holdsNumber(record))
            continue;
        const std::pair<unsigned char, std::optional<std::uint32_t> ParagraphRecords::*> fields[] = {
            {paragraphStyleIndex, &ParagraphRecords::styleIndex},   {paragraphAlignment, &ParagraphRecords::alignment},
            {paragraphLineSpacing, &ParagraphRecords::lineSpacing}, {paragraphSpaceBefore, &ParagraphRecords::spaceBefore},
            {paragraphSpaceAfter, &ParagraphRecords::spaceAfter},   {paragraphFirstLineIndent, &ParagraphRecords::firstLineIndent},
            {paragraphLeftIndent, &ParagraphRecords::leftIndent},   {paragraphRightIndent, &ParagraphRecords::rightIndent},
        };
        for (const auto& [id, field] : fields)
            if (record.id == id)
                paragraph.*field = record.value;
    }
    return paragraph;
}

// fonts and colors are indexed by the indices runs hold. paragraphStyles runs parallel to styles.
struct TextSources {
    std::vector<QString> fonts;
    std::vector<std::string> colors;
    std::vector<QuillStyle> styles;
    std::vector<ParagraphRecords> paragraphStyles; // of the styles, in their order
};

// The text colours as "#rrggbb"; none when the document has no such chunk.
std::optional<std::vector<std::string>> readColors(const Bytes& bytes, std::vector<std::uint32_t> palette)
{
    // Without chunk information, the result is nothing, and the whole story reading fails with it.
    // With no chunk, the list is empty, so every run falls back to black.
    const auto chunks = quillChunksNamed(bytes, textColorsChunkName);
    if (!chunks)
        return std::nullopt;
    if (chunks->empty())
        return std::vector<std::string>{};
    // A palette of fewer than eight entries gets 0 put in front, in the place of libmspub's black,
    // shifting its indices by one. Example: [A, B, C] becomes [0, A, B, C], so index 1 names A.
    if (palette.size() < smallestPalette)
        palette.insert(palette.begin(), 0);
    auto table = readCountedTable(bytes, chunks->front(), textColorsTable);
    if (!table)
        return std::nullopt;
    std::vector<std::string> colors;
    // Each of the table's count entries gives one colour. An entry without a numeric
    // textColorValue record gives colour 0, and an unreadable entry fails the whole table.
    for (std::uint32_t index = 0; index < table->count; ++index) {
        const auto records = readLengthPrefixedRecords(table->entries);
        if (!records)
            return std::nullopt;
        std::uint32_t color = 0;
        for (const Record& record : *records)
            if (record.id == textColorValue && holdsNumber(record))
                color = record.value;
        colors.push_back(colorName(color, palette));
    }
    return colors;
}

const QuillStyle* styleAt(const std::vector<QuillStyle>& styles, std::optional<std::uint32_t> index)
{
    // Null when the index is absent or past the last style.
    return index && *index < styles.size() ? &styles[*index] : nullptr;
}

// A paragraph's properties as libmspub gives them, each its own, else its
// style's, else the style of index 0's.
librevenge::RVNGPropertyList paragraphProperties(const ParagraphRecords& own, const TextSources& sources)
{
    const StyleChain<ParagraphRecords> pick(own, own.styleIndex, sources.paragraphStyles);
    librevenge::RVNGPropertyList properties;
    // An alignment found nowhere in the chain is left.
    switch (alignmentOf(pick(&ParagraphRecords::alignment).value_or(leftAlignment))) {
    case rightAlignment:
        properties.insert("fo:text-align", "right");
        break;
    case centerAlignment:
        properties.insert("fo:text-align", "center");
        break;
    case justifiedAlignment:
        properties.insert("fo:text-align", "justify");
        break;
    default:
        properties.insert("fo:text-align", "left");
        break;
    }
    if (const auto line = pick(&ParagraphRecords::lineSpacing)) {
        // Spacing in points is written in points. Spacing as a multiple is written as a
        // percentage, and only when it is not single spacing (1.0).
        if (const auto spacing = lineSpacingOf(*line); spacing && spacing->inPoints)
            properties.insert("fo:line-height", spacing->amount, librevenge::RVNG_POINT);
        else if (spacing && spacing->amount != 1.0)
            properties.insert("fo:line-height", spacing->amount, librevenge::RVNG_PERCENT);
    }
    const std::pair<const char*, std::optional<std::uint32_t> ParagraphRecords::*> lengths[] = {
        {"fo:margin-bottom", &ParagraphRecords::spaceAfter},
        {"fo:margin-top", &ParagraphRecords::spaceBefore},
        {"fo:margin-left", &ParagraphRecords::leftIndent},
        {"fo:margin-right", &ParagraphRecords::rightIndent},
    };
    // Absent or zero lengths are not written. The others go from EMU to inches by dividing by
    // emuPerInch.
    for (const auto& [name, field] : lengths)
        if (const std::uint32_t emu = pick(field).value_or(0))
            properties.insert(name, emu / emuPerInch);
    // The cast keeps the sign, so a stored value of 2^31 or more becomes a negative (hanging)
    // first-line indent.
    if (const auto indent = static_cast<std::int32_t>(pick(&ParagraphRecords::firstLineIndent).value_or(0)))
        properties.insert("fo:text-indent", indent / emuPerInch);
    return properties;
}

// A run's properties as libmspub gives them: its own, else those of the
// character element of its paragraph's style (of index 0 when the paragraph
// names none); bold and the like are switched by the run against the style.
librevenge::RVNGPropertyList characterProperties(const CharacterRecords& own, std::optional<std::uint32_t> paragraphStyle,
                                                 const Bytes& bytes, const TextSources& sources)
{
    // A paragraph without a style index takes style 0. If that style does not exist, the base is
    // all-empty records.
    const QuillStyle* style = styleAt(sources.styles, paragraphStyle.value_or(0));
    const CharacterRecords base = style ? characterRecordsOf(bytes, style->character) : CharacterRecords{};
    librevenge::RVNGPropertyList properties;
    // A flag is written only when run and style differ, and then always as on. Example: a bold run
    // in a bold style writes no weight, while a plain run in a bold style writes bold.
    if (own.italic != base.italic)
        properties.insert("fo:font-style", "italic");
    if (own.bold != base.bold)
        properties.insert("fo:font-weight", "bold");
    // Small caps win over all caps when both differ from the style.
    if (own.smallCaps != base.smallCaps)
        properties.insert("fo:font-variant", "small-caps");
    else if (own.allCaps != base.allCaps)
        properties.insert("fo:text-transform", "uppercase");
    if (const auto size = own.size ? own.size : base.size)
        properties.insert("fo:font-size", *size / emuPerInch);
    // The run's colour is used only when it indexes an existing colour, else the style's is used.
    // If neither is in range, the colour is "#000000".
    const auto color = own.color && *own.color < sources.colors.size() ? own.color : base.color;
    properties.insert("fo:color", color && *color < sources.colors.size() ? sources.colors[*color].c_str() : "#000000");
    // The font is the run's when in range, else the style's. If that is absent or out of range,
    // the first font is used, and no name is written when there are no fonts.
    const auto font = own.font && *own.font < sources.fonts.size() ? own.font : base.font;
    if (font && *font < sources.fonts.size())
        properties.insert("style:font-name", sources.fonts[*font].toUtf8().constData());
    else if (!sources.fonts.empty())
        properties.insert("style:font-name", sources.fonts.front().toUtf8().constData());
    // The language is written only for locales localeNamesOf knows. The country is written only
    // when it is not empty.
    if (const auto locale = own.locale ? own.locale : base.locale)
        if (const auto names = localeNamesOf(*locale)) {
            properties.insert("fo:language", names->language.c_str());
            if (!names->country.empty())
                properties.insert("fo:country", names->country.c_str());
        }
    // In these ODF values the first part raises or lowers the text and 67% is its size.
    if (own.script == superscript)
        properties.insert("style:text-position", "50% 67%");
    else if (own.script == subscript)
        properties.insert("style:text-position", "-50% 67%");
    return properties;
}

// One character run's share of one paragraph. run points into the runs vector parseStoryCalls
// holds, so it is valid only during that call.
struct Span {
    QString text;
    const QuillRun* run = nullptr;
};

struct StoredParagraph {
    std::vector<Span> spans;
    const QuillRun* run = nullptr;
};

void appendCalls(const std::vector<StoredParagraph>& paragraphs, const Bytes& bytes, const TextSources& sources,
                 std::vector<DrawingCall>& calls)
{
    // Each paragraph gives OpenParagraph, then one OpenSpan, InsertText and CloseSpan per span,
    // then CloseParagraph. Paragraph breaks are not sent as text. paragraph.run is never null,
    // because parseStoryCalls sets it each time.
    for (const StoredParagraph& paragraph : paragraphs) {
        const ParagraphRecords records = paragraphRecordsOf(paragraph.run->properties);
        calls.push_back({DrawingCallKind::OpenParagraph, paragraphProperties(records, sources), {}});
        for (const Span& span : paragraph.spans) {
            calls.push_back({DrawingCallKind::OpenSpan,
                             characterProperties(characterRecordsOf(bytes, span.run->properties), records.styleIndex, bytes, sources),
                             {}});
            calls.push_back({DrawingCallKind::InsertText, {}, librevenge::RVNGString(span.text.toUtf8().constData())});
            calls.push_back({DrawingCallKind::CloseSpan, {}, {}});
        }
        calls.push_back({DrawingCallKind::CloseParagraph, {}, {}});
    }
}

std::optional<std::map<std::uint32_t, std::vector<DrawingCall>>>
parseStoryCalls(const Bytes& bytes, const std::vector<std::uint32_t>& palette, const std::set<std::uint32_t>& storyIds)
{
    const auto texts = quillChunksNamed(bytes, textChunkName);
    const auto storyTable = readQuillStories(bytes);
    const auto characterRuns = readQuillRuns(bytes, characterRunsChunkName);
    const auto paragraphRuns = readQuillRuns(bytes, paragraphRunsChunkName);
    auto styles = readQuillStyles(bytes);
    auto fonts = readQuillFonts(bytes);
    auto colors = readColors(bytes, palette);
    // If any piece is missing or unreadable, the result is nothing. readStoryCalls turns that into
    // an empty map.
    if (!texts || texts->empty() || !storyTable || !characterRuns || !paragraphRuns || !styles || !fonts || !colors)
        return std::nullopt;
    std::vector<ParagraphRecords> paragraphStyles;
    for (const QuillStyle& style : *styles)
        paragraphStyles.push_back(paragraphRecordsOf(style.paragraph));
    const TextSources sources{std::move(*fonts), std::move(*colors), std::move(*styles), std::move(paragraphStyles)};

    // Characters are taken in order through all stories, each run and
    // paragraph ending with the first character that reaches its end, as
    // libmspub takes them; text past the last run is dropped as it drops it.
    std::map<std::uint32_t, std::vector<DrawingCall>> stories;
    // One cursor runs through the single text chunk for all stories in table order. The run
    // indices span and paragraph also carry on from one story to the next.
    ByteCursor text = chunkCursor(bytes, texts->front());
    std::size_t span = 0, paragraph = 0;
    for (const auto& [id, length] : *storyTable) {
        std::vector<StoredParagraph> paragraphs;
        std::vector<Span> spans;
        QString characters;
        // A story stops at its length or when either kind of run is used up. Once one is used up,
        // every later story reads no characters.
        for (std::uint32_t index = 0; index < length && span < characterRuns->size() && paragraph < paragraphRuns->size(); ++index) {
            const auto character = text.readU16();
            // Reading past the chunk's end fails the whole reading.
            if (!character)
                return std::nullopt;
            characters += QChar(*character);
            const std::size_t position = text.position();
            // A run ends with the first character after which the cursor reaches or passes its
            // end, so an end that falls inside a character still closes the run there.
            if (position >= (*characterRuns)[span].end) {
                if (!characters.isEmpty())
                    spans.push_back({characters, &(*characterRuns)[span]});
                characters.clear();
                ++span;
            }
            if (position >= (*paragraphRuns)[paragraph].end) {
                // If the character run ended with the same character, characters was already
                // cleared. Otherwise the run carries into the next paragraph as a second span of
                // the same run.
                if (!characters.isEmpty() && span < characterRuns->size())
                    spans.push_back({characters, &(*characterRuns)[span]});
                characters.clear();
                // A paragraph with no spans is dropped, so it gives no calls.
                if (!spans.empty())
                    paragraphs.push_back({std::move(spans), &(*paragraphRuns)[paragraph]});
                spans.clear();
                ++paragraph;
            }
        }
        // A story's end closes its last span and paragraph even while both runs go on. The next
        // story starts fresh spans under the same run indices.
        if (!characters.isEmpty() && span < characterRuns->size())
            spans.push_back({characters, &(*characterRuns)[span]});
        if (!spans.empty() && paragraph < paragraphRuns->size())
            paragraphs.push_back({std::move(spans), &(*paragraphRuns)[paragraph]});
        // Stories not asked for are still read to keep the cursor and run indices in step, but
        // they give no calls. A requested story with no paragraphs still gets an empty entry.
        if (storyIds.count(id))
            appendCalls(paragraphs, bytes, sources, stories[id]);
    }
    return stories;
}

} // namespace

std::map<std::uint32_t, std::vector<DrawingCall>> readStoryCalls(const Bytes& quill, const std::vector<std::uint32_t>& palette,
                                                                 const std::set<std::uint32_t>& storyIds)
{
    // Empty ids return without reading anything. A failed reading gives an empty map, so callers
    // get no story rather than part of one.
    if (storyIds.empty())
        return {};
    return parseStoryCalls(quill, palette, storyIds).value_or(std::map<std::uint32_t, std::vector<DrawingCall>>{});
}

} // namespace zentrope::render
