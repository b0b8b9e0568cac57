// Walks a page's recorded calls: a style call sets the style of the shapes
// that follow, text and table objects are gathered up to their end and laid
// out as a whole, graphic objects are drawn as pictures.
#include "render/painting/page_painter.h"

#include "render/pictures/picture_decoder.h"
#include "render/model/property_reading.h"
#include "render/model/object_calls.h"
#include "render/painting/shape_painter.h"
#include "render/painting/table_painter.h"
#include "render/painting/text_painter.h"
#include "render/painting/word_art_painter.h"

#include <QPaintDevice>

namespace zentrope::render {
namespace {

// Whether a shape drawn with style shows a picture: a picture frame.
bool showsPicture(const librevenge::RVNGPropertyList& style)
{
    return textValue(style, "draw:fill") == QLatin1String("bitmap");
}

// The box a WordArt call fills, in inches.
QRectF wordArtBox(const DrawingCall& call)
{
    const librevenge::RVNGPropertyList& properties = call.properties;
    return {lengthInInches(properties, "svg:x", 0), lengthInInches(properties, "svg:y", 0), lengthInInches(properties, "svg:width", 0),
            lengthInInches(properties, "svg:height", 0)};
}

// Marks what paint draws as page furniture, or nothing without a tagger.
template <typename Paint> void paintAsArtifact(ContentTagger* tagger, Paint paint)
{
    if (tagger)
        tagger->beginArtifact();
    paint();
    if (tagger)
        tagger->end();
}

// Marks what paint draws, within bounds (inches), as a Figure of the page
// with its alternative text.
template <typename Paint>
void paintAsFigure(QPainter& painter, ContentTagger& tagger, const QRectF& bounds, const QString& alternativeText, Paint paint)
{
    StructureTree& tree = tagger.tree();
    const StructureTree::Element figure = tree.add(tagger.pageElement(), "Figure");
    tree.setAlternativeText(figure, alternativeText.simplified().toStdString());
    tree.setBox(figure, tagger.page(), tagger.boxOf(painter.transform().mapRect(bounds)));
    tagger.beginContent(figure);
    paint();
    tagger.end();
}

// A text box's Art and Sect, or those of the story its box goes on with.
ContentTagger::Story& storyElements(ContentTagger& tagger, const DrawingCall& start, bool chained)
{
    // Boxes that hold their story alone keep their elements to themselves.
    static constexpr std::uint32_t unchainedStory = 0xFFFFFFFF;
    const bool ofStory = chained && start.properties[storyKeyProperty];
    const std::uint32_t story = ofStory ? static_cast<std::uint32_t>(numberValue(start.properties, storyKeyProperty, 0)) : unchainedStory;
    const int chainIndex = static_cast<int>(numberValue(start.properties, chainIndexProperty, 0));
    if (ofStory)
        if (ContentTagger::Story* goingOn = tagger.storyGoingOn(story, chainIndex))
            return *goingOn;
    StructureTree& tree = tagger.tree();
    const StructureTree::Element section = tree.add(tree.add(tagger.pageElement(), "Art"), "Sect");
    return tagger.startStory(story, section, chainIndex);
}

void paintGraphicObject(QPainter& painter, const librevenge::RVNGPropertyList& properties, PassedPictureSink* passedPictures)
{
    const QRectF target(lengthInInches(properties, "svg:x", 0), lengthInInches(properties, "svg:y", 0),
                        lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
    const QByteArray data = binaryValue(properties, "office:binary-data");
    drawPicture(painter, data, textValue(properties, "librevenge:mime-type"), target, passedPictures);
}

} // namespace

void paintPage(QPainter& painter, const SpooledPage& page, const ChainStarts& chainStarts, PassedPictureSink* passedPictures,
               ContentTagger* tagger)
{
    const double dotsPerInch = painter.device()->logicalDpiX();
    painter.save();
    painter.scale(dotsPerInch, dotsPerInch);
    painter.translate(page.originXInches, page.originYInches);
    painter.setRenderHint(QPainter::Antialiasing);
    librevenge::RVNGPropertyList style, previousShapeStyle;
    const DrawingCall* previousShape = nullptr; // when the call drawn last was a shape
    const std::vector<DrawingCall>& calls = page.calls;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        const DrawingCall& call = calls[index];
        switch (call.kind) {
        case DrawingCallKind::SetStyle:
            style = call.properties;
            break;
        case DrawingCallKind::DrawRectangle:
        case DrawingCallKind::DrawEllipse:
        case DrawingCallKind::DrawPolygon:
        case DrawingCallKind::DrawPolyline:
        case DrawingCallKind::DrawPath:
        case DrawingCallKind::DrawConnector: {
            // A border libmspub moved off its rectangle's top is put back on it.
            const bool raisedTop = previousShape && isOutlineWithRaisedTop(*previousShape, previousShapeStyle, call, style);
            const ShapeOutline outline = shapeOutline(raisedTop ? *previousShape : call);
            const auto paint = [&] { paintShape(painter, outline, style, passedPictures); };
            if (tagger && !outline.path.isEmpty() && showsPicture(style))
                paintAsFigure(painter, *tagger, outline.path.boundingRect(), textValue(style, alternativeTextProperty), paint);
            else
                paintAsArtifact(tagger, paint);
            previousShape = &call;
            previousShapeStyle = style;
            continue;
        }
        case DrawingCallKind::DrawGraphicObject:
            paintAsArtifact(tagger, [&] { paintGraphicObject(painter, call.properties, passedPictures); });
            break;
        case DrawingCallKind::StartTextObject: {
            const auto start = chainStarts.find(&call);
            const bool chained = start != chainStarts.end();
            const TextFrame frame = chained ? chainedFrameOf(call) : textFrameOf(call.properties);
            const StoryPosition from = chained ? start->second : StoryPosition{};
            if (tagger) {
                ContentTagger::Story& story = storyElements(*tagger, call, chained);
                const ParagraphTags tags{*tagger, story.section, story.paragraphs};
                paintText(painter, frame, objectContent(calls, index), PageFields{page.number}, from, &tags);
            } else {
                paintText(painter, frame, objectContent(calls, index), PageFields{page.number}, from);
            }
            index = closingCall(calls, index);
            break;
        }
        case DrawingCallKind::DrawWordArt:
            if (tagger)
                paintAsFigure(painter, *tagger, wordArtBox(call), QString::fromUtf8(call.text.cstr()),
                              [&] { paintWordArt(painter, call); });
            else
                paintWordArt(painter, call);
            break;
        case DrawingCallKind::StartTableObject:
            paintTable(painter, call, objectContent(calls, index), tagger);
            index = closingCall(calls, index);
            break;
        default:
            break;
        }
        if (call.kind != DrawingCallKind::SetStyle)
            previousShape = nullptr;
    }
    painter.restore();
}

} // namespace zentrope::render
