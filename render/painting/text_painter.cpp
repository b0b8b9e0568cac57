// Drawing laid-out text: each paragraph's label, the effects under its
// text, its shown lines and the effects over them, then the text of the
// objects anchored in the lines, each in its own box.
#include "render/painting/text_painter.h"

#include "render/text/text_effects.h"

#include <algorithm>

namespace zentrope::render {

void paintLaidOutText(QPainter& painter, const LaidOutText& text)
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
    for (const LaidOutParagraph& paragraph : text.paragraphs) {
        const QTextLayout& layout = *paragraph.layout;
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
    }
    for (const AnchoredText& anchored : text.anchoredTexts) {
        painter.save();
        painter.translate(anchored.topLeft);
        painter.scale(dotsPerInch, dotsPerInch);
        paintLaidOutText(painter, anchored.text);
        painter.restore();
    }
    painter.restore();
}

void paintText(QPainter& painter, const TextFrame& frame, std::span<const DrawingCall> content, const PageFields& fields,
               StoryPosition start)
{
    paintLaidOutText(painter, layOutText(frame, content, *painter.device(), fields, start));
}

} // namespace zentrope::render
