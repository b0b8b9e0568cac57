// Drawing laid-out text: each paragraph's label, the effects under its
// text, its shown lines and the effects over them, then the text of the
// objects anchored in the lines, each in its own box.
#include "render/painting/text_painter.h"

#include "render/text/text_effects.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace zentrope::render {

namespace {

// The element that paragraph index of text shows, made when its first line
// is painted.
StructureTree::Element paragraphElement(const ParagraphTags& tags, const LaidOutText& text, std::size_t index)
{
    const std::size_t inStory = text.firstParagraph + index;
    const auto found = tags.paragraphs.find(inStory);
    if (found != tags.paragraphs.end())
        return found->second;
    StructureTree& tree = tags.tagger.tree();
    const int headingStyle = text.paragraphs[index].headingStyle;
    // Ranked by their place in the story: the text of an object anchored
    // in a paragraph comes after it, whatever is painted first.
    const double rank = static_cast<double>(inStory);
    const StructureTree::Element element
        = headingStyle > 0 ? tree.addHeading(tags.section, headingStyle, rank) : tree.add(tags.section, "P", rank);
    tags.paragraphs.emplace(inStory, element);
    return element;
}

// Puts a live link over each shown line of the text of paragraph's link
// formats, each link a Link element in element, the paragraph's. The
// painter's coordinates are the layout's, moved down by top.
void addLinks(QPainter& painter, const ParagraphTags& tags, StructureTree::Element element, const LaidOutParagraph& paragraph, double top)
{
    const QTextLayout& layout = *paragraph.layout;
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        if (!range.format.isAnchor() || range.format.anchorHref().isEmpty() || range.length <= 0)
            continue;
        const QByteArray address = QUrl(range.format.anchorHref()).toEncoded();
        std::optional<StructureTree::Element> link;
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            const int from = std::max(range.start, line.textStart());
            const int to = std::min(range.start + range.length, line.textStart() + line.textLength());
            if (from >= to || std::find(paragraph.hiddenLines.begin(), paragraph.hiddenLines.end(), index) != paragraph.hiddenLines.end())
                continue;
            if (!link)
                link = tags.tagger.tree().add(element, "Link");
            const double left = line.cursorToX(from), right = line.cursorToX(to);
            const QRectF area(QPointF(std::min(left, right), top + line.y()),
                              QPointF(std::max(left, right), top + line.y() + line.height()));
            tags.tagger.addLink(*link, painter.transform().mapRect(area), std::string_view(address.constData(), address.size()));
        }
    }
}

bool showsALine(const LaidOutParagraph& paragraph)
{
    return static_cast<int>(paragraph.hiddenLines.size()) < paragraph.layout->lineCount();
}

} // namespace

void paintLaidOutText(QPainter& painter, const LaidOutText& text, const ParagraphTags* tags)
{
    if (text.paragraphs.empty())
        return;
    const TextFrame& frame = text.frame;
    const double dotsPerInch = text.dotsPerInch;
    const double top = text.top;
    painter.save();
    if (frame.rotationDegrees != 0) {
        const QPointF center = frame.bounds.center();
        painter.translate(center);
        painter.rotate(frame.rotationDegrees);
        painter.translate(-center);
    }
    painter.translate(frame.bounds.left() + frame.paddingLeft, frame.bounds.top() + frame.paddingTop);
    painter.scale(1.0 / dotsPerInch, 1.0 / dotsPerInch);
    for (std::size_t index = 0; index < text.paragraphs.size(); ++index) {
        const LaidOutParagraph& paragraph = text.paragraphs[index];
        const QTextLayout& layout = *paragraph.layout;
        const bool tagged = tags && showsALine(paragraph);
        if (tagged)
            tags->tagger.beginContent(paragraphElement(*tags, text, index));
        if (paragraph.label)
            paragraph.label->draw(&painter, QPointF(0, top));
        paintTextEffects(painter, layout, QPointF(0, top), paragraph.hiddenLines, EffectLayer::UnderText);
        if (paragraph.hiddenLines.empty()) {
            layout.draw(&painter, QPointF(0, top));
        } else {
            for (int index = 0; index < layout.lineCount(); ++index)
                if (std::find(paragraph.hiddenLines.begin(), paragraph.hiddenLines.end(), index) == paragraph.hiddenLines.end())
                    layout.lineAt(index).draw(&painter, QPointF(0, top));
        }
        paintTextEffects(painter, layout, QPointF(0, top), paragraph.hiddenLines, EffectLayer::OverText);
        if (tagged) {
            tags->tagger.end();
            addLinks(painter, *tags, paragraphElement(*tags, text, index), paragraph, top);
        }
    }
    for (const AnchoredText& anchored : text.anchoredTexts) {
        painter.save();
        painter.translate(anchored.topLeft);
        painter.scale(dotsPerInch, dotsPerInch);
        // An anchored object's text is a story of its own, an Art and Sect
        // in the section after the paragraph that holds its anchor, as
        // Publisher tags it.
        std::map<std::size_t, StructureTree::Element> anchoredParagraphs;
        std::optional<ParagraphTags> anchoredTags;
        if (tags) {
            StructureTree& tree = tags->tagger.tree();
            const StructureTree::Element art = tree.add(tags->section, "Art", static_cast<double>(anchored.paragraph) + 0.5);
            anchoredTags.emplace(ParagraphTags{tags->tagger, tree.add(art, "Sect"), anchoredParagraphs});
        }
        paintLaidOutText(painter, anchored.text, anchoredTags ? &*anchoredTags : nullptr);
        painter.restore();
    }
    painter.restore();
}

void paintText(QPainter& painter, const TextFrame& frame, std::span<const DrawingCall> content, const PageFields& fields,
               StoryPosition start, const ParagraphTags* tags)
{
    paintLaidOutText(painter, layOutText(frame, content, *painter.device(), fields, start), tags);
}

} // namespace zentrope::render
