// Drawing laid-out text: each paragraph's label, the effects under its
// text, its shown lines and the effects over them, then the text of the
// objects anchored in the lines, each in its own box.
#include "render/painting/text_painter.h"

#include "render/text/text_effects.h"

#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
    const LaidOutParagraph& paragraph = text.paragraphs[index];
    // Ranked by their place in the story: the text of an object anchored
    // in a paragraph comes after it, whatever is painted first.
    const double rank = static_cast<double>(inStory);
    StructureTree::Element element = 0;
    if (paragraph.listItem && paragraph.headingStyle == 0) {
        // A list item's label and text are its LBody, in the list (L) the
        // items right before it began, as Publisher tags them.
        const auto before = inStory > 0 ? tags.paragraphs.find(inStory - 1) : tags.paragraphs.end();
        const bool goesOn = before != tags.paragraphs.end() && tree.node(before->second).type == "LBody";
        const StructureTree::Element list
            = goesOn ? *tree.node(*tree.node(before->second).parent).parent : tree.add(tags.section, "L", rank);
        element = tree.add(tree.add(list, "LI", rank), "LBody");
    } else {
        element
            = paragraph.headingStyle > 0 ? tree.addHeading(tags.section, paragraph.headingStyle, rank) : tree.add(tags.section, "P", rank);
    }
    tags.paragraphs.emplace(inStory, element);
    return element;
}

// Marks a paragraph's text as its element's, its linking text as the Link
// elements' in it (one for each address), and keeps those.
class ParagraphMarker final : public LinkTextMarker {
public:
    ParagraphMarker(ContentTagger& tagger, StructureTree::Element paragraph) : m_tagger(tagger), m_paragraph(paragraph)
    {
        m_tagger.beginContent(m_paragraph);
        m_tagger.setLinkTextMarker(this);
    }
    ~ParagraphMarker() override
    {
        m_tagger.setLinkTextMarker(nullptr);
        m_tagger.end();
    }
    ParagraphMarker(const ParagraphMarker&) = delete;
    ParagraphMarker& operator=(const ParagraphMarker&) = delete;

    void beginLinkText(std::string_view address) override
    {
        m_tagger.end();
        m_tagger.beginContent(linkTo(address));
    }
    void endLinkText() override
    {
        m_tagger.end();
        m_tagger.beginContent(m_paragraph);
    }

    /// The Link element of address in the paragraph, made when first asked.
    StructureTree::Element linkTo(std::string_view address)
    {
        const auto found = m_links.find(std::string(address));
        if (found != m_links.end())
            return found->second;
        return m_links.emplace(std::string(address), m_tagger.tree().add(m_paragraph, "Link")).first->second;
    }

private:
    ContentTagger& m_tagger;
    const StructureTree::Element m_paragraph;
    std::map<std::string, StructureTree::Element, std::less<>> m_links;
};

// Puts a live link over each shown line of the text of paragraph's link
// formats, tied to the link's element. The painter's coordinates are the
// layout's, moved down by top.
void addLinks(QPainter& painter, ContentTagger& tagger, ParagraphMarker& marker, const LaidOutParagraph& paragraph, double top)
{
    const QTextLayout& layout = *paragraph.layout;
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        if (!range.format.isAnchor() || range.format.anchorHref().isEmpty() || range.length <= 0)
            continue;
        const QByteArray written = range.format.anchorHref().toUtf8();
        const StructureTree::Element link = marker.linkTo(std::string_view(written.constData(), static_cast<std::size_t>(written.size())));
        const QByteArray address = QUrl(range.format.anchorHref()).toEncoded();
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            const int from = std::max(range.start, line.textStart());
            const int to = std::min(range.start + range.length, line.textStart() + line.textLength());
            if (from >= to || std::find(paragraph.hiddenLines.begin(), paragraph.hiddenLines.end(), index) != paragraph.hiddenLines.end())
                continue;
            const double left = line.cursorToX(from), right = line.cursorToX(to);
            const QRectF area(QPointF(std::min(left, right), top + line.y()),
                              QPointF(std::max(left, right), top + line.y() + line.height()));
            tagger.addLink(link, painter.transform().mapRect(area), std::string_view(address.constData(), address.size()));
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
        std::unique_ptr<ParagraphMarker> marker;
        if (tags && showsALine(paragraph))
            marker = std::make_unique<ParagraphMarker>(tags->tagger, paragraphElement(*tags, text, index));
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
        if (marker) {
            addLinks(painter, tags->tagger, *marker, paragraph, top);
            marker.reset();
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
