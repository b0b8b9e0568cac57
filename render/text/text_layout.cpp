// Text layout with QTextLayout: each paragraph's spans become format ranges,
// lines are broken to the frame's width and stacked with the paragraph's
// line height, then the whole block is placed by the vertical alignment.
#include "render/text/text_layout.h"

#include "render/model/property_reading.h"
#include "render/text/flow_around.h"
#include "render/text/line_ends.h"
#include "render/text/line_heights.h"
#include "render/text/list_labels.h"
#include "render/text/span_format.h"
#include "render/text/paragraph_collection.h"
#include "render/text/paragraph_options.h"
#include "render/text/text_columns.h"
#include "render/text/text_effects.h"
#include "render/text/text_hyphenation.h"

#include <algorithm>
#include <cmath>

namespace zentrope::render {
namespace {

// A list item's label in the format of the item's first run (a symbol
// font's bullet in a face that has it), as one line.
std::unique_ptr<QTextLayout> labelLayoutOf(const QString& label, const QString& labelFont, const TextParagraph& paragraph,
                                           QPaintDevice* device)
{
    const QFont runFont = paragraph.formats.isEmpty() ? paragraph.lastFont : paragraph.formats.front().format.font();
    // A bullet of its own size is set at it, else at the first run's.
    QFont sizedFont(runFont);
    if (const double points = lengthInInches(paragraph.properties, listLabelSizeProperty, 0) * 72.0; points > 0)
        sizedFont.setPointSizeF(points);
    const ListLabel drawn = listLabelOf(label, labelFont, sizedFont);
    auto layout = std::make_unique<QTextLayout>(drawn.text, drawn.font, device);
    if (!paragraph.formats.isEmpty()) {
        QTextLayout::FormatRange range = paragraph.formats.front();
        range.start = 0;
        range.length = static_cast<int>(drawn.text.size());
        range.format.setFontUnderline(false);
        if (drawn.font != runFont)
            range.format.setFont(drawn.font, QTextCharFormat::FontPropertiesAll);
        // Whatever face draws it, the label is the label font's.
        if (!labelFont.isEmpty())
            setOriginalFace(range.format, labelFont);
        layout->setFormats({range});
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setNumColumns(static_cast<int>(layout->text().size()));
    layout->endLayout();
    return layout;
}

// Sets label's line with its left end at left, its baseline level with the
// item's first line.
void placeLabel(QTextLayout& label, const QTextLine& firstLine, double left)
{
    if (label.lineCount() == 0)
        return;
    QTextLine line = label.lineAt(0);
    line.setPosition(QPointF(left, firstLine.y() + firstLine.ascent() - line.ascent()));
}

// The text of each inline object of paragraph that has text, laid out in the
// object's box, which stands on the baseline of its line at the place of its
// anchor.
void layOutAnchoredTexts(LaidOutText& laidOut, std::size_t paragraphInStory, const TextParagraph& paragraph, const LaidOutParagraph& placed,
                         const std::vector<NestedText>& nested, QPaintDevice& device, const PageFields& fields)
{
    const double dotsPerInch = laidOut.dotsPerInch;
    for (const AnchoredObject& object : paragraph.objects) {
        const auto text = std::find_if(nested.begin(), nested.end(), [&](const NestedText& each) { return each.index == object.index; });
        if (text == nested.end())
            continue;
        const QTextLine line = placed.layout->lineForTextPosition(object.position);
        if (!line.isValid()
            || std::find(placed.hiddenLines.begin(), placed.hiddenLines.end(), line.lineNumber()) != placed.hiddenLines.end())
            continue;
        const double left = line.cursorToX(object.position) + object.room.distances.left() * dotsPerInch;
        const double baseline = laidOut.top + line.y() + line.ascent();
        TextFrame frame = text->frame;
        frame.bounds.moveTopLeft(QPointF(0, 0));
        laidOut.anchoredTexts.push_back(
            {QPointF(left, baseline - (object.room.size.height() + object.room.distances.bottom()) * dotsPerInch),
             layOutText(frame, text->content, device, fields), paragraphInStory});
    }
}

// Leaves the paragraphs from start on.
void dropTextBefore(std::vector<TextParagraph>& paragraphs, StoryPosition start)
{
    paragraphs.erase(paragraphs.begin(), paragraphs.begin() + static_cast<std::ptrdiff_t>(std::min(start.paragraph, paragraphs.size())));
    if (!paragraphs.empty() && start.offset > 0)
        dropTextBefore(paragraphs.front(), start.offset);
}

// Where the first hidden line starts, in the story laid out from start on.
std::optional<StoryPosition> overflowOf(const std::vector<LaidOutParagraph>& paragraphs, StoryPosition start)
{
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        const LaidOutParagraph& paragraph = paragraphs[index];
        if (paragraph.hiddenLines.empty())
            continue;
        const int offset = paragraph.layout->lineAt(paragraph.hiddenLines.front()).textStart();
        return StoryPosition{start.paragraph + index, offset + (index == 0 ? start.offset : 0)};
    }
    return std::nullopt;
}

} // namespace

LaidOutText layOutText(const TextFrame& frame, std::span<const DrawingCall> content, QPaintDevice& device, const PageFields& fields,
                       StoryPosition start)
{
    LaidOutText laidOut{frame, static_cast<double>(device.logicalDpiX()), 0, {}, start.paragraph, {}, std::nullopt};
    std::vector<NestedText> nested;
    std::vector<TextParagraph> paragraphs = paragraphsOf(content, fields, frame.hyphenate, frame.inlineObjects, &device, nested);
    dropTextBefore(paragraphs, start);
    if (paragraphs.empty())
        return laidOut;
    const double dotsPerInch = laidOut.dotsPerInch;
    const double innerWidth = std::max(0.0, frame.bounds.width() - frame.paddingLeft - frame.paddingRight) * dotsPerInch;
    const double innerHeight = std::max(0.0, frame.bounds.height() - frame.paddingTop - frame.paddingBottom) * dotsPerInch;
    ColumnFlow flow(innerWidth, innerHeight, frame.columnCount, frame.columnGap * dotsPerInch, frame.chained);
    // The shapes text flows around, in the inner area's device units. Text
    // set lower in its box, or turned, is laid over them as before.
    std::vector<Obstacle> obstacles;
    const bool topAligned = frame.verticalAlignment.isEmpty() || frame.verticalAlignment == "top";
    if (frame.rotationDegrees == 0 && topAligned)
        for (const Obstacle& obstacle : frame.wrapAround) {
            const QRectF& rect = obstacle.rect;
            obstacles.push_back({QRectF((rect.left() - frame.bounds.left() - frame.paddingLeft) * dotsPerInch,
                                        (rect.top() - frame.bounds.top() - frame.paddingTop) * dotsPerInch, rect.width() * dotsPerInch,
                                        rect.height() * dotsPerInch),
                                 obstacle.wholeLine});
        }

    for (TextParagraph& paragraph : paragraphs) {
        const librevenge::RVNGPropertyList& properties = paragraph.properties;
        const double marginLeft = lengthInInches(properties, "fo:margin-left", 0) * dotsPerInch;
        const double marginRight = lengthInInches(properties, "fo:margin-right", 0) * dotsPerInch;
        const double indent = lengthInInches(properties, "fo:text-indent", 0) * dotsPerInch;
        // A list item's label hangs at the first line's indent and its text
        // starts at the left margin.
        const QString label = textValue(properties, listLabelProperty);
        // Without a hanging indent the label takes the first line's start and
        // the text follows it.
        std::unique_ptr<QTextLayout> labelLayout
            = label.isEmpty() ? nullptr : labelLayoutOf(label, textValue(properties, listLabelFontProperty), paragraph, &device);
        const double labelAdvance
            = labelLayout && indent >= 0 && labelLayout->lineCount() > 0 ? labelLayout->lineAt(0).naturalTextWidth() : 0;
        const double firstIndent = (label.isEmpty() || indent >= 0 ? indent : 0) + labelAdvance;
        flow.skip(lengthInInches(properties, "fo:margin-top", 0) * dotsPerInch);

        LaidOutParagraph result;
        result.headingStyle = static_cast<int>(numberValue(properties, headingStyleProperty, 0));
        result.listItem = !label.isEmpty();
        result.layout = std::make_unique<QTextLayout>(paragraph.text, paragraph.lastFont, &device);
        QTextLayout& layout = *result.layout;
        layout.setFormats(withOwnUnderlines(paragraph.formats));
        const QTextOption::WrapMode wrapMode = wrapModeOf(paragraph.text);
        layout.setTextOption(textOptionOf(properties, wrapMode, 0, innerWidth / dotsPerInch));
        layout.setCacheEnabled(true);
        layout.beginLayout();
        // A line starting left from the text area's left edge (in its
        // column) has its tab stops counted from there. A hyphenating story
        // breaks a word only where the line would otherwise leave more than
        // its zone free.
        const auto setLineWidth = [&](QTextLine& line, double left, double width) {
            layout.setTextOption(textOptionOf(properties, wrapMode, left / dotsPerInch, (left + width) / dotsPerInch));
            line.setLineWidth(width);
            keepDigitsWithSeparators(line, paragraph.text, width);
            if (frame.hyphenate)
                keepToHyphenationZone(line, paragraph.text, width, frame.hyphenationZone * dotsPerInch);
        };
        // The label stands on the first line, and counts in its height.
        const std::optional<QTextCharFormat> labelFace
            = labelLayout && !labelLayout->formats().isEmpty() ? std::optional(labelLayout->formats().front().format) : std::nullopt;
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            const QTextCharFormat* lineLabel = first && labelFace ? &*labelFace : nullptr;
            const double lineLeft = marginLeft + (first ? firstIndent : 0);
            const double lineWidth = flow.columnWidth() - lineLeft - marginRight;
            setLineWidth(line, lineLeft, std::max(1.0, lineWidth));
            // Raised and lowered text widens its line.
            const ShiftedTextRoom room = roomForShiftedText(layout, line, &device);
            double height = lineHeightOf(layout, line, paragraph, dotsPerInch, lineLabel) + room.above + room.below;
            double ascent = std::max(firstBaselineOf(layout, line, paragraph.lastFace, dotsPerInch, lineLabel),
                                     objectLineHeightOf(paragraph, line, dotsPerInch))
                + room.above;
            double shift = 0;
            // Beside the shapes over the box the line takes the widest gap
            // they leave; where none is wide enough it moves down by whole
            // lines until it passes below them, as Publisher sets it.
            for (int tries = 0; !obstacles.empty() && tries < 16; ++tries) {
                const LineSlot next = flow.peek(height, ascent, line.descent() + room.below);
                const double left = next.columnLeft + lineLeft, right = left + lineWidth;
                const LineSpan span{next.baseline - ascent, next.baseline, next.baseline + line.descent()};
                const auto gap = widestGap(obstacles, left, right, span);
                if (gap && gap->right - gap->left >= narrowestGap * dotsPerInch) {
                    if (gap->right - gap->left < lineWidth) {
                        shift = gap->left - left;
                        setLineWidth(line, lineLeft + shift, gap->right - gap->left);
                        height = lineHeightOf(layout, line, paragraph, dotsPerInch, lineLabel) + room.above + room.below;
                        ascent = std::max(firstBaselineOf(layout, line, paragraph.lastFace, dotsPerInch, lineLabel),
                                          objectLineHeightOf(paragraph, line, dotsPerInch))
                            + room.above;
                    }
                    break;
                }
                const double below = belowObstacles(obstacles, left, right, span);
                if (below <= span.top || height <= 0)
                    break;
                // A line that ends its paragraph steps with the space after it.
                const bool endsParagraph = line.textStart() + line.textLength() >= paragraph.text.size();
                const double step = height + (endsParagraph ? lengthInInches(properties, "fo:margin-bottom", 0) * dotsPerInch : 0);
                flow.skip(std::ceil((below - span.top) / step) * step);
            }
            const LineSlot slot = flow.place(height, ascent, line.descent() + room.below);
            line.setPosition(QPointF(slot.columnLeft + lineLeft + shift, slot.baseline - line.ascent()));
            if (!slot.shown)
                result.hiddenLines.push_back(line.lineNumber());
            first = false;
        }
        layout.endLayout();
        if (labelLayout && layout.lineCount() > 0 && result.hiddenLines.empty()) {
            const QTextLine firstLine = layout.lineAt(0);
            placeLabel(*labelLayout, firstLine, firstLine.x() + (indent < 0 ? indent : -labelAdvance));
            result.label = std::move(labelLayout);
        }
        // The space after the last paragraph does not count: bottom-aligned
        // text ends on the last paragraph's last line.
        if (&paragraph != &paragraphs.back())
            flow.skip(lengthInInches(properties, "fo:margin-bottom", 0) * dotsPerInch);
        laidOut.paragraphs.push_back(std::move(result));
    }

    // Columns are filled from the top; a single column is placed as a whole,
    // and text taller than its box starts at the box's top whatever the
    // alignment, never above it over what lies there.
    if (!flow.hasColumns()) {
        if (frame.verticalAlignment == "middle" || frame.verticalAlignment == "center")
            laidOut.top = std::max(0.0, (innerHeight - flow.usedHeight()) / 2);
        else if (frame.verticalAlignment == "bottom")
            laidOut.top = std::max(0.0, innerHeight - flow.usedHeight());
    }

    for (std::size_t index = 0; index < paragraphs.size(); ++index)
        layOutAnchoredTexts(laidOut, start.paragraph + index, paragraphs[index], laidOut.paragraphs[index], nested, device, fields);
    laidOut.overflow = overflowOf(laidOut.paragraphs, start);
    return laidOut;
}

std::vector<LineBox> lineBoxesOf(const LaidOutText& text)
{
    std::vector<LineBox> boxes;
    for (std::size_t paragraph = 0; paragraph < text.paragraphs.size(); ++paragraph) {
        const LaidOutParagraph& laidOut = text.paragraphs[paragraph];
        const QTextLayout& layout = *laidOut.layout;
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            const double left = line.cursorToX(line.textStart());
            boxes.push_back({paragraph, layout.text().mid(line.textStart(), line.textLength()), left / text.dotsPerInch,
                             (left + line.naturalTextWidth()) / text.dotsPerInch, (text.top + line.y() + line.ascent()) / text.dotsPerInch,
                             std::find(laidOut.hiddenLines.begin(), laidOut.hiddenLines.end(), index) == laidOut.hiddenLines.end()});
        }
    }
    return boxes;
}

} // namespace zentrope::render
