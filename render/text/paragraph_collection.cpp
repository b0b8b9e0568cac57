// Collecting paragraphs from a text object's calls, run by run.
#include "render/text/paragraph_collection.h"

#include "render/model/object_calls.h"
#include "render/model/property_reading.h"
#include "render/text/span_format.h"
#include "render/text/text_hyphenation.h"

#include <QFontMetricsF>

#include <algorithm>

namespace zentrope::render {

std::vector<TextParagraph> paragraphsOf(std::span<const DrawingCall> content, const PageFields& fields, bool hyphenate,
                                        std::span<const InlineObjectRoom> objects, QPaintDevice* device, std::vector<NestedText>& nested)
{
    // Counts the anchors used so far: objects[nextObject - 1] is the object just placed, and its
    // AnchoredObject records that index.
    std::size_t nextObject = 0;
    std::vector<TextParagraph> paragraphs;
    // The last OpenSpan's properties, replaced whole by each new span and kept across paragraph
    // closes, so text after a close still takes the last span's look.
    librevenge::RVNGPropertyList span;
    bool open = false;
    // Text that arrives while no paragraph is open starts one with empty properties, its font
    // taken from the current span alone.
    auto ensureParagraph = [&]() {
        if (!open) {
            paragraphs.emplace_back();
            paragraphs.back().lastFont = fontOf(span, {});
            paragraphs.back().lastFace = originalFaceOf(span, {});
            open = true;
        }
    };
    auto append = [&](const QString& text) {
        ensureParagraph();
        TextParagraph& paragraph = paragraphs.back();
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(paragraph.text.size());
        range.length = static_cast<int>(text.size());
        // formatOf also stores the run's font in paragraph.lastFont, so lastFont follows the last
        // run appended.
        range.format = formatOf(span, paragraph.properties, text, paragraph.lastFont);
        // The gap a tab leaves is not underlined (filled-in form lines are
        // drawn as lines, not as underlined tabs).
        if (text == QLatin1String("\t"))
            range.format.setFontUnderline(false);
        paragraph.text += text;
        // Empty text still opens the paragraph and updates lastFont, but adds no format range.
        if (range.length <= 0)
            return;
        // Words-only underlining leaves the spaces between words bare.
        if (range.format.fontUnderline() && textValue(span, "style:text-underline-mode") == "skip-white-space") {
            // Splits the run into alternating runs of spaces and non-spaces; e.g. "a  b" at start
            // 0 gives (0,1) underlined, (1,2) bare, (3,1) underlined, each otherwise keeping the
            // run's format.
            for (int index = 0; index < range.length;) {
                const bool space = text.at(index).isSpace();
                int end = index;
                while (end < range.length && text.at(end).isSpace() == space)
                    ++end;
                QTextLayout::FormatRange piece = range;
                piece.start = range.start + index;
                piece.length = end - index;
                piece.format.setFontUnderline(!space);
                paragraph.formats.append(piece);
                index = end;
            }
            return;
        }
        paragraph.formats.append(range);
    };
    auto appendObject = [&](const InlineObjectRoom& room) {
        // A line may break between text and an object (a zero-width space
        // allows it): Publisher moves an object that does not fit after the
        // text to the next line, and keeps one that starts its paragraph.
        if (open && !paragraphs.back().text.isEmpty())
            append(QString(QChar(0x200B)));
        append(QString(QChar::Nbsp));
        TextParagraph& paragraph = paragraphs.back();
        // append adds exactly one range for the single no-break space, even when words-only
        // underlining splits runs, so the last range is the object's.
        QTextLayout::FormatRange& range = paragraph.formats.back();
        QFont font = range.format.font();
        font.setUnderline(false);
        font.setStrikeOut(false);
        // Underline and strike-out are cleared before measuring and for the object's range, so
        // neither is drawn across the object's room.
        const double spaceWidth = QFontMetricsF(font, device).horizontalAdvance(QChar::Nbsp);
        const double width = room.size.width() + room.distances.left() + room.distances.right();
        // The character's advance plus this spacing equals the object's width in inches times the
        // device's dots per inch; e.g. 1.2 in at 96 dpi is 115.2 px, so a 5 px space gets 110.2 px
        // of spacing.
        font.setLetterSpacing(QFont::AbsoluteSpacing, width * device->logicalDpiX() - spaceWidth);
        range.format.setFont(font, QTextCharFormat::FontPropertiesAll);
        range.format.setFontUnderline(false);
        // The object's position is the offset of its no-break space in the paragraph's text.
        paragraph.objects.push_back({range.start, room, nextObject - 1});
    };
    for (std::size_t callIndex = 0; callIndex < content.size(); ++callIndex) {
        const DrawingCall& call = content[callIndex];
        switch (call.kind) {
        case DrawingCallKind::StartTextObject:
            // A nested object is recorded only when it carries the inline-object index, which is
            // clamped to zero or more; with or without it, closingCall skips all of its calls so
            // none reach the paragraphs.
            if (const librevenge::RVNGProperty* index = call.properties[inlineObjectProperty])
                nested.push_back({static_cast<std::size_t>(std::max(0, index->getInt())), textFrameOf(call.properties),
                                  objectContent(content, callIndex)});
            callIndex = closingCall(content, callIndex);
            break;
        case DrawingCallKind::OpenParagraph:
        case DrawingCallKind::OpenListElement:
            // Opening always starts a new paragraph, even when the previous one was never closed.
            paragraphs.emplace_back();
            paragraphs.back().properties = call.properties;
            paragraphs.back().lastFont = fontOf(span, call.properties);
            paragraphs.back().lastFace = originalFaceOf(span, call.properties);
            open = true;
            break;
        case DrawingCallKind::CloseParagraph:
        case DrawingCallKind::CloseListElement:
            // Closing only marks the paragraph done; it stays in the list, and text that follows
            // opens a fresh one through ensureParagraph.
            open = false;
            break;
        case DrawingCallKind::OpenSpan:
            span = call.properties;
            if (open) {
                TextParagraph& paragraph = paragraphs.back();
                paragraph.lastFont = fontOf(span, paragraph.properties);
                paragraph.lastFace = originalFaceOf(span, paragraph.properties);
            }
            break;
        case DrawingCallKind::InsertText: {
            // TextParagraph text ends with a carriage return that is no line break.
            QString text = QString::fromUtf8(call.text.cstr());
            // The uppercase transform is applied to the whole call text, before it is split at
            // anchors and before fields are filled in.
            if (textValue(span, "fo:text-transform") == "uppercase")
                text = text.toUpper();
            text.remove(QChar('\r'));
            // A newline inside the text becomes a line break within the same paragraph, not a new
            // paragraph.
            text.replace(QChar('\n'), QChar::LineSeparator);
            // Each anchor character stands for the story's next object.
            const QStringList pieces = text.split(QChar::ObjectReplacementCharacter);
            for (qsizetype index = 0; index < pieces.size(); ++index) {
                // Anchors beyond the given objects are dropped: split removes the character and no
                // object is placed; e.g. "ab", anchor, "cd" appends "ab", object 0, then "cd".
                if (index > 0 && nextObject < objects.size()) {
                    ++nextObject;
                    appendObject(objects[nextObject - 1]);
                }
                QString piece = shownText(pieces[index], fields);
                if (hyphenate)
                    piece = withHyphenationPoints(piece, textValue(span, "fo:language"), textValue(span, "fo:country"));
                // Empty pieces around anchors add nothing, but a call with no anchor is appended
                // even when empty, so it still opens a paragraph.
                if (!piece.isEmpty() || pieces.size() == 1)
                    append(piece);
            }
            break;
        }
        case DrawingCallKind::InsertTab:
            append(QStringLiteral("\t"));
            break;
        case DrawingCallKind::InsertSpace:
            append(QStringLiteral(" "));
            break;
        case DrawingCallKind::InsertLineBreak:
            append(QString(QChar::LineSeparator));
            break;
        default:
            break;
        }
    }
    return paragraphs;
}

void dropTextBefore(TextParagraph& paragraph, int offset)
{
    // Example: range (3,5) with offset 5 ends at 3 and becomes (0,3); range (0,4) ends at -1 and
    // is dropped; an offset of 0 or less changes nothing.
    offset = std::clamp(offset, 0, static_cast<int>(paragraph.text.size()));
    if (offset == 0)
        return;
    paragraph.text.remove(0, offset);
    QList<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange range : paragraph.formats) {
        const int end = range.start + range.length - offset;
        if (end <= 0)
            continue;
        range.start = std::max(0, range.start - offset);
        range.length = end - range.start;
        formats.append(range);
    }
    paragraph.formats = formats;
    // An object anchored exactly at offset stays, moved to position 0.
    std::erase_if(paragraph.objects, [&](const AnchoredObject& object) { return object.position < offset; });
    for (AnchoredObject& object : paragraph.objects)
        object.position -= offset;
    paragraph.properties.remove("fo:text-indent");
    paragraph.properties.remove("fo:margin-top");
    paragraph.properties.remove(listLabelProperty);
}

} // namespace zentrope::render
