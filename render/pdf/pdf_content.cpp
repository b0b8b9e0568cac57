/*
 * Appends operands and operators to one string: each operand ends with a space and each operator
 * with a newline, so chained calls give PDF's operands-then-operator order.
 */
#include "render/pdf/pdf_content.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace zentrope::render {

PdfContent& PdfContent::number(double value)
{
    // Thousandths of a 1200-dpi pixel or of a colour's range are finer than
    // any viewer shows.
    std::int64_t thousandths = std::isfinite(value) ? std::llround(value * 1000) : 0;
    // The sign goes out apart so the rest works on a non-negative count: -3.25 gives "-", 3250,
    // "3" and ".25". A value rounding to zero, such as -0.0004, writes "0" without a sign.
    if (thousandths < 0) {
        m_bytes += '-';
        thousandths = -thousandths;
    }
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, thousandths / 1000);
    m_bytes.append(digits, written.ptr);
    // The fraction is written as three digits and then loses its trailing zeros: 12.5 gives 500,
    // ".500", ".5".
    if (int fraction = static_cast<int>(thousandths % 1000); fraction != 0) {
        char decimals[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                            static_cast<char>('0' + fraction % 10)};
        int length = 4;
        while (decimals[length - 1] == '0')
            --length;
        m_bytes.append(decimals, static_cast<std::size_t>(length));
    }
    m_bytes += ' ';
    return *this;
}

PdfContent& PdfContent::op(std::string_view name)
{
    m_bytes += name;
    m_bytes += '\n';
    return *this;
}

PdfContent& PdfContent::name(std::string_view resourceName)
{
    m_bytes += resourceName;
    m_bytes += ' ';
    return *this;
}

PdfContent& PdfContent::raw(std::string_view text)
{
    m_bytes += text;
    return *this;
}

PdfContent& PdfContent::transform(const QTransform& matrix)
{
    return number(matrix.m11())
        .number(matrix.m12())
        .number(matrix.m21())
        .number(matrix.m22())
        .number(matrix.dx())
        .number(matrix.dy())
        .op("cm");
}

PdfContent& PdfContent::point(QPointF point)
{
    return number(point.x()).number(point.y());
}

PdfContent& PdfContent::path(const QPainterPath& path)
{
    const int count = path.elementCount();
    QPointF start;
    for (int index = 0; index < count; ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            start = element;
            point(element).op("m");
            break;
        case QPainterPath::LineToElement:
            point(element).op("l");
            break;
        case QPainterPath::CurveToElement:
            // A curve's control points and end follow as two CurveToData elements; skipping them
            // leaves index on the end point, which the closing test below compares with the start.
            point(element).point(path.elementAt(index + 1)).point(path.elementAt(index + 2)).op("c");
            index += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        // A subpath that comes back to its start is closed, as Qt's stroker
        // joins it there instead of capping both ends.
        const bool subpathEnds = index + 1 == count || path.elementAt(index + 1).type == QPainterPath::MoveToElement;
        // A subpath that is a move alone is never closed.
        if (subpathEnds && element.type != QPainterPath::MoveToElement && QPointF(path.elementAt(index)) == start)
            op("h");
    }
    return *this;
}

PdfContent& PdfContent::fillColour(const QColor& colour)
{
    // toRgb turns any colour spec into red, green and blue components from 0 to 1.
    const QColor rgb = colour.toRgb();
    return number(rgb.redF()).number(rgb.greenF()).number(rgb.blueF()).op("rg");
}

PdfContent& PdfContent::strokeColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return number(rgb.redF()).number(rgb.greenF()).number(rgb.blueF()).op("RG");
}

std::string pdfGlyphCode(unsigned glyph)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // Only the low 16 bits are written, as four uppercase hex digits: glyph 300 gives "<012C>".
    return {'<', hex[glyph >> 12 & 15], hex[glyph >> 8 & 15], hex[glyph >> 4 & 15], hex[glyph & 15], '>'};
}

} // namespace zentrope::render
