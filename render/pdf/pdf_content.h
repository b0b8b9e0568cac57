// A PDF content stream written operator by operator: numbers in a short
// fixed-point form, Qt's paths, matrices and colours in PDF's terms. Knows
// nothing of resources or objects; the paint engine names what it uses.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QTransform>

#include <string>
#include <string_view>

namespace zentrope::render {

class PdfContent {
public:
    /// A number followed by a space, rounded to thousandths, without
    /// trailing zeros ("12.5 ", "-3 ").
    PdfContent& number(double value);
    /// An operator and the end of its line.
    PdfContent& op(std::string_view name);
    /// A name (for a resource: "/F1 ").
    PdfContent& name(std::string_view resourceName);
    /// Raw text, written as it is.
    PdfContent& raw(std::string_view text);

    /// The six numbers of matrix and "cm".
    PdfContent& transform(const QTransform& matrix);
    /// The path's subpaths (m, l, c, and h where a subpath ends at its start).
    PdfContent& path(const QPainterPath& path);
    /// The colour's red, green and blue and "rg" (fill) or "RG" (stroke).
    PdfContent& fillColour(const QColor& colour);
    PdfContent& strokeColour(const QColor& colour);

    const std::string& bytes() const { return m_bytes; }
    bool empty() const { return m_bytes.empty(); }

private:
    PdfContent& point(QPointF point);
    std::string m_bytes;
};

/// The hexadecimal string of a glyph id in a two-byte encoding: "<002A>".
std::string pdfGlyphCode(unsigned glyph);

} // namespace zentrope::render
