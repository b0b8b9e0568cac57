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

void paintGraphicObject(QPainter& painter, const librevenge::RVNGPropertyList& properties, PassedPictureSink* passedPictures)
{
    const QRectF target(lengthInInches(properties, "svg:x", 0), lengthInInches(properties, "svg:y", 0),
                        lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
    const QByteArray data = binaryValue(properties, "office:binary-data");
    drawPicture(painter, data, textValue(properties, "librevenge:mime-type"), target, passedPictures);
}

} // namespace

void paintPage(QPainter& painter, const SpooledPage& page, const ChainStarts& chainStarts, PassedPictureSink* passedPictures)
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
            paintShape(painter, shapeOutline(raisedTop ? *previousShape : call), style, passedPictures);
            previousShape = &call;
            previousShapeStyle = style;
            continue;
        }
        case DrawingCallKind::DrawGraphicObject:
            paintGraphicObject(painter, call.properties, passedPictures);
            break;
        case DrawingCallKind::StartTextObject: {
            const auto start = chainStarts.find(&call);
            if (start == chainStarts.end())
                paintText(painter, textFrameOf(call.properties), objectContent(calls, index), PageFields{page.number});
            else
                paintText(painter, chainedFrameOf(call), objectContent(calls, index), PageFields{page.number}, start->second);
            index = closingCall(calls, index);
            break;
        }
        case DrawingCallKind::DrawWordArt:
            paintWordArt(painter, call);
            break;
        case DrawingCallKind::StartTableObject:
            paintTable(painter, call, objectContent(calls, index));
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
