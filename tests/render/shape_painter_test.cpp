// Recognising the border libmspub moves off a filled rectangle's top: only a
// box grown at the top alone by half the line width, turned as libmspub turns
// it, is that border.
#include "render/painting/shape_painter.h"

#include <gtest/gtest.h>

#include <QTransform>

#include <cmath>

namespace zentrope::render {
namespace {

constexpr double lineWidth = 6.0 / 72;

// A polygon call for a box's corners from the top left round, closed, turned
// clockwise by degrees about the box's centre, as libmspub draws a rectangle.
DrawingCall boxPolygon(QRectF box, double degrees)
{
    QTransform turn;
    turn.translate(box.center().x(), box.center().y()).rotate(degrees).translate(-box.center().x(), -box.center().y());
    librevenge::RVNGPropertyListVector points;
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), box.topLeft()}) {
        const QPointF turned = turn.map(corner);
        librevenge::RVNGPropertyList point;
        point.insert("svg:x", turned.x());
        point.insert("svg:y", turned.y());
        points.append(point);
    }
    librevenge::RVNGPropertyList properties;
    properties.insert("svg:points", points);
    return {DrawingCallKind::DrawPolygon, properties, {}};
}

librevenge::RVNGPropertyList styleOf(const char* fill, const char* stroke)
{
    librevenge::RVNGPropertyList style;
    style.insert("draw:fill", fill);
    style.insert("draw:stroke", stroke);
    style.insert("svg:stroke-width", lineWidth);
    return style;
}

struct OutlineCase {
    const char* name;
    double degrees;
    QMarginsF grownBy; // the outline's box beyond the filled box, in inches
    const char* fillStroke;
    bool raisedTop;
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const OutlineCase& c, std::ostream* stream)
{
    *stream << c.name;
}

const QRectF filledBox(1, 2, 3, 1.5);

const OutlineCase outlineCases[] = {
    {"GrownAtTheTop", 0, {0, lineWidth / 2, 0, 0}, "none", true},
    {"GrownAtTheTopAndTurned", 30, {0, lineWidth / 2, 0, 0}, "none", true},
    {"GrownAtTheTopAndTurnedOver", 200, {0, lineWidth / 2, 0, 0}, "none", true},
    {"GrownOnEverySide", 0, {lineWidth / 2, lineWidth / 2, lineWidth / 2, lineWidth / 2}, "none", false},
    {"GrownAtTheTopByTheWholeWidth", 0, {0, lineWidth, 0, 0}, "none", false},
    {"GrownAtTheBottom", 0, {0, 0, 0, lineWidth / 2}, "none", false},
    {"TheFilledBoxItself", 0, {0, 0, 0, 0}, "none", false},
    {"AfterAFillWithItsOwnBorder", 0, {0, lineWidth / 2, 0, 0}, "solid", false},
};

class OutlineWithRaisedTop : public testing::TestWithParam<OutlineCase> { };

TEST_P(OutlineWithRaisedTop, IsRecognisedOnlyWhereLibmspubMovedTheTop)
{
    const OutlineCase& outlineCase = GetParam();
    const DrawingCall fill = boxPolygon(filledBox, outlineCase.degrees);
    const DrawingCall outline = boxPolygon(filledBox + outlineCase.grownBy, outlineCase.degrees);
    EXPECT_EQ(isOutlineWithRaisedTop(fill, styleOf("solid", outlineCase.fillStroke), outline, styleOf("none", "solid")),
              outlineCase.raisedTop);
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineWithRaisedTop, testing::ValuesIn(outlineCases),
                         [](const testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

} // namespace
} // namespace zentrope::render
