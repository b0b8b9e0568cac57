// A run's font and format from its span's and paragraph's properties.
#include "render/text/span_format.h"

#include "render/fonts/font_data.h"
#include "render/fonts/standin_choice.h"
#include "render/fonts/width_fitting.h"
#include "render/model/drawing_calls.h"
#include "render/model/property_reading.h"
#include "render/text/text_effects.h"

#include <algorithm>
#include <cmath>

namespace zentrope::render {
namespace {

// Text with no font name or size (Publisher 97/98) is shown in this face.
const char* const fallbackFamily = "DejaVu Sans";
constexpr double fallbackPointSize = 18.0;
// Publisher sets a run that names its face but gives no size, neither its
// own nor its paragraph style's, at 12 pt (the résumés' headings in the
// Publisher pairs).
constexpr double unsizedPointSize = 12.0;

double percentOrFraction(double value)
{
    // Text scale arrives a hundred times too large (10010% for 100.1%).
    return value > 10 ? value / 100.0 : value;
}

// Qt draws dots, dashes and waves under text; double and bold underlines
// are drawn by paintTextEffects.
QTextCharFormat::UnderlineStyle underlineStyleOf(const QString& style)
{
    if (style == "dotted")
        return QTextCharFormat::DotLine;
    if (style == "dash" || style == "long-dash")
        return QTextCharFormat::DashUnderline;
    if (style == "dot-dash")
        return QTextCharFormat::DashDotLine;
    if (style == "dot-dot-dash")
        return QTextCharFormat::DashDotDotLine;
    if (style == "wave")
        return QTextCharFormat::WaveUnderline;
    return QTextCharFormat::SingleUnderline;
}

// A run set in a stand-in takes the room the original face would take, so
// that lines break where the document's own font broke them.
void fitToOriginalWidths(QFont& font, const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph,
                         const QString& text)
{
    QString name = textValue(span, "style:font-name");
    if (name.isEmpty())
        name = textValue(paragraph, "style:font-name");
    const bool bold = textValue(span, "fo:font-weight") == "bold", italic = textValue(span, "fo:font-style") == "italic";
    // The stand-in's kerning pairs are not the original's: the run keeps the
    // original's plain advances.
    if (const std::optional<FittedFace> fitted = fittedFaceFor(font, name, bold, italic)) {
        font.setFamilies({fitted->family});
        font.setKerning(false);
        scaleHorizontally(font, fitted->scale);
        return;
    }
    const double fit = widthFitOf(font, name, bold, italic, text);
    if (std::abs(fit - 1.0) <= 0.0005)
        return;
    font.setKerning(false);
    scaleHorizontally(font, fit);
}

// A run's format keeps the name and style of the font the document asks for:
// line heights follow the original face's measures where they are known.
constexpr int originalNameProperty = QTextFormat::UserProperty;
constexpr int originalStyleProperty = QTextFormat::UserProperty + 1;
constexpr int linesByHeaderFormatProperty = QTextFormat::UserProperty + 2;

} // namespace

QFont fontOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph)
{
    QString family = textValue(span, "style:font-name");
    if (family.isEmpty())
        family = textValue(paragraph, "style:font-name");
    double points = lengthInInches(span, "fo:font-size", lengthInInches(paragraph, "fo:font-size", 0)) * 72.0;
    if (points <= 0)
        points = family.isEmpty() ? fallbackPointSize : unsizedPointSize;
    if (family.isEmpty())
        family = fallbackFamily;
    QFont font(family);
    font.setPointSizeF(points);
    // Paragraph-level weight is not trusted: libmspub marks indented
    // paragraphs bold. The span says what the text looks like.
    font.setBold(textValue(span, "fo:font-weight") == "bold");
    font.setItalic(textValue(span, "fo:font-style") == "italic");
    applySubstitute(font, family);
    const auto hasLine = [&](const char* type, const char* style) {
        const QString typeValue = textValue(span, type), styleValue = textValue(span, style);
        return (!typeValue.isEmpty() && typeValue != "none") || (!styleValue.isEmpty() && styleValue != "none");
    };
    font.setUnderline(hasLine("style:text-underline-type", "style:text-underline-style"));
    font.setStrikeOut(hasLine("style:text-line-through-type", "style:text-line-through-style"));
    const double scale = percentOrFraction(fractionValue(span, "fo:text-scale", 1.0));
    if (scale > 0.01 && std::abs(scale - 1.0) > 0.005)
        font.setStretch(std::clamp(static_cast<int>(std::lround(scale * 100)), 1, 4000));
    if (textValue(span, "fo:font-variant") == "small-caps")
        font.setCapitalization(QFont::SmallCaps);
    // Letter spacing other than 100% keeps Qt from joining "fi" and the like
    // into ligatures, which text extraction would return as one character;
    // an absolute spacing does not, so a spacing is kept as a percentage.
    const double spacingPoints = lengthInInches(span, "fo:letter-spacing", 0) * 72.0;
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * (1.0 + spacingPoints / points) + 0.001);
    font.setKerning(true);
    // Unhinted outlines and advances: line breaks then fall where the
    // document's own (resolution-independent) measures put them.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QTextCharFormat originalFaceOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph)
{
    QString name = textValue(span, "style:font-name");
    if (name.isEmpty())
        name = textValue(paragraph, "style:font-name");
    QTextCharFormat format;
    format.setProperty(originalNameProperty, name);
    format.setProperty(originalStyleProperty,
                       drawnStyleKeyOf(name, textValue(span, "fo:font-weight") == "bold", textValue(span, "fo:font-style") == "italic"));
    const librevenge::RVNGProperty* byHeader = span[linesByHeaderProperty];
    format.setProperty(linesByHeaderFormatProperty, byHeader && byHeader->getInt() != 0);
    return format;
}

QString originalNameOf(const QTextCharFormat& format)
{
    return format.stringProperty(originalNameProperty);
}

QString originalStyleOf(const QTextCharFormat& format)
{
    return format.stringProperty(originalStyleProperty);
}

void setOriginalFace(QTextCharFormat& format, const QString& fontName)
{
    format.setProperty(originalNameProperty, fontName);
    format.setProperty(originalStyleProperty, styleKeyOf(false, false));
}

LineMeasures lineMeasuresOf(const QTextCharFormat& format)
{
    return format.boolProperty(linesByHeaderFormatProperty) ? LineMeasures::HorizontalHeader : LineMeasures::ByTableVersion;
}

QTextCharFormat formatOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph, const QString& text,
                         QFont& font)
{
    font = fontOf(span, paragraph);
    const double points = font.pointSizeF();
    const TextPosition position = textPositionOf(span);
    font.setPointSizeF(points * position.size);
    fitToOriginalWidths(font, span, paragraph, text);
    QTextCharFormat format = originalFaceOf(span, paragraph);
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(colorValue(span, "fo:color").value_or(Qt::black));
    if (font.underline())
        format.setUnderlineStyle(underlineStyleOf(textValue(span, "style:text-underline-style")));
    applyTextPosition(position, points, font, format);
    markTextEffects(span, format);
    if (const QString address = textValue(span, linkProperty); !address.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(address);
    }
    return format;
}

} // namespace zentrope::render
