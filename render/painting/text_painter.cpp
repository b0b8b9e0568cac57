// Text layout with QTextLayout: each paragraph's spans become format ranges,
// lines are broken to the frame's width and stacked with the paragraph's
// line height, then the whole block is placed by the vertical alignment.
#include "render/painting/text_painter.h"

#include "render/fonts/face_measures.h"
#include "render/fonts/standin_choice.h"
#include "render/fonts/width_fitting.h"
#include "render/model/property_reading.h"
#include "render/text/text_columns.h"
#include "render/text/text_effects.h"
#include "render/text/text_hyphenation.h"

#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace zentrope::render {
namespace {

// Text with no font name or size (Publisher 97/98) is shown in this face.
const char* const fallbackFamily = "DejaVu Sans";
constexpr double fallbackPointSize = 18.0;

// An object anchored in the text takes a no-break space stretched to the
// object's width and distances; its height and distances set the line's.
struct AnchoredObject {
    int position = 0;
    InlineObjectRoom room;
    std::size_t index = 0; // among the frame's inline objects
};

// The text of an inline object: a text object nested in the box's calls.
struct NestedText {
    std::size_t index = 0;
    TextFrame frame;
    std::span<const DrawingCall> content;
};

struct Paragraph {
    librevenge::RVNGPropertyList properties;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont lastFont;
    std::vector<AnchoredObject> objects;
    /// The original face of lastFont, for a paragraph without text.
    QTextCharFormat lastFace;
};

struct PlacedParagraph {
    std::unique_ptr<QTextLayout> layout;
    /// Lines overflowing the last column; drawn line by line when not empty.
    std::vector<int> hiddenLines;
    /// A list item's bullet or number, laid out on the first line's baseline.
    std::unique_ptr<QTextLayout> label;
};

// A list item's label in the format of the item's first run, as one line
// whose left end is at left and whose baseline lies level with the item's
// first line.
std::unique_ptr<QTextLayout> labelLayoutOf(const QString& label, const Paragraph& paragraph, const QTextLine& firstLine, double left,
                                           QPaintDevice* device)
{
    auto layout = std::make_unique<QTextLayout>(label, paragraph.lastFont, device);
    if (!paragraph.formats.isEmpty()) {
        QTextLayout::FormatRange range = paragraph.formats.front();
        range.start = 0;
        range.length = static_cast<int>(label.size());
        range.format.setFontUnderline(false);
        layout->setFormats({range});
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setNumColumns(static_cast<int>(label.size()));
        line.setPosition(QPointF(left, firstLine.y() + firstLine.ascent() - line.ascent()));
    }
    layout->endLayout();
    return layout;
}

double percentOrFraction(double value)
{
    // Text scale arrives a hundred times too large (10010% for 100.1%).
    return value > 10 ? value / 100.0 : value;
}

QFont fontOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph)
{
    QString family = textValue(span, "style:font-name");
    if (family.isEmpty())
        family = textValue(paragraph, "style:font-name");
    double points = lengthInInches(span, "fo:font-size", lengthInInches(paragraph, "fo:font-size", 0)) * 72.0;
    if (family.isEmpty() && points <= 0)
        family = fallbackFamily;
    if (family.isEmpty())
        family = fallbackFamily;
    if (points <= 0)
        points = fallbackPointSize;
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
    const double fit
        = widthFitOf(font, name, textValue(span, "fo:font-weight") == "bold", textValue(span, "fo:font-style") == "italic", text);
    if (std::abs(fit - 1.0) <= 0.0005)
        return;
    // The stand-in's kerning pairs are not the original's: the run keeps the
    // original's plain advances.
    font.setKerning(false);
    scaleHorizontally(font, fit);
}

// A run's format keeps the name and style of the font the document asks for:
// line heights follow the original face's measures where they are known.
constexpr int originalNameProperty = QTextFormat::UserProperty;
constexpr int originalStyleProperty = QTextFormat::UserProperty + 1;

QTextCharFormat originalFaceOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph)
{
    QString name = textValue(span, "style:font-name");
    if (name.isEmpty())
        name = textValue(paragraph, "style:font-name");
    QTextCharFormat format;
    format.setProperty(originalNameProperty, name);
    format.setProperty(originalStyleProperty,
                       styleKeyOf(textValue(span, "fo:font-weight") == "bold", textValue(span, "fo:font-style") == "italic"));
    return format;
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
    return format;
}

std::vector<Paragraph> paragraphsOf(std::span<const DrawingCall> content, const PageFields& fields, bool hyphenate,
                                    std::span<const InlineObjectRoom> objects, QPaintDevice* device, std::vector<NestedText>& nested)
{
    std::size_t nextObject = 0;
    std::vector<Paragraph> paragraphs;
    librevenge::RVNGPropertyList span;
    bool open = false;
    auto ensureParagraph = [&]() {
        if (!open) {
            paragraphs.emplace_back();
            paragraphs.back().lastFont = fontOf(span, {});
            paragraphs.back().lastFace = originalFaceOf(span, {});
            open = true;
        }
    };
    auto append = [&](const QString& text) {
        ensureParagraph();
        Paragraph& paragraph = paragraphs.back();
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(paragraph.text.size());
        range.length = static_cast<int>(text.size());
        range.format = formatOf(span, paragraph.properties, text, paragraph.lastFont);
        // The gap a tab leaves is not underlined (filled-in form lines are
        // drawn as lines, not as underlined tabs).
        if (text == QLatin1String("\t"))
            range.format.setFontUnderline(false);
        paragraph.text += text;
        if (range.length <= 0)
            return;
        // Words-only underlining leaves the spaces between words bare.
        if (range.format.fontUnderline() && textValue(span, "style:text-underline-mode") == "skip-white-space") {
            for (int index = 0; index < range.length;) {
                const bool space = text.at(index).isSpace();
                int end = index;
                while (end < range.length && text.at(end).isSpace() == space)
                    ++end;
                QTextLayout::FormatRange piece = range;
                piece.start = range.start + index;
                piece.length = end - index;
                piece.format.setFontUnderline(!space);
                paragraph.formats.append(piece);
                index = end;
            }
            return;
        }
        paragraph.formats.append(range);
    };
    auto appendObject = [&](const InlineObjectRoom& room) {
        // A line may break between text and an object (a zero-width space
        // allows it): Publisher moves an object that does not fit after the
        // text to the next line, and keeps one that starts its paragraph.
        if (open && !paragraphs.back().text.isEmpty())
            append(QString(QChar(0x200B)));
        append(QString(QChar::Nbsp));
        Paragraph& paragraph = paragraphs.back();
        QTextLayout::FormatRange& range = paragraph.formats.back();
        QFont font = range.format.font();
        font.setUnderline(false);
        font.setStrikeOut(false);
        const double spaceWidth = QFontMetricsF(font, device).horizontalAdvance(QChar::Nbsp);
        const double width = room.size.width() + room.distances.left() + room.distances.right();
        font.setLetterSpacing(QFont::AbsoluteSpacing, width * device->logicalDpiX() - spaceWidth);
        range.format.setFont(font, QTextCharFormat::FontPropertiesAll);
        range.format.setFontUnderline(false);
        paragraph.objects.push_back({range.start, room, nextObject - 1});
    };
    for (std::size_t callIndex = 0; callIndex < content.size(); ++callIndex) {
        const DrawingCall& call = content[callIndex];
        switch (call.kind) {
        case DrawingCallKind::StartTextObject: {
            std::size_t end = callIndex + 1;
            for (int depth = 1; end < content.size(); ++end)
                if (content[end].kind == DrawingCallKind::StartTextObject)
                    ++depth;
                else if (content[end].kind == DrawingCallKind::EndTextObject && --depth == 0)
                    break;
            if (const librevenge::RVNGProperty* index = call.properties[inlineObjectProperty])
                nested.push_back({static_cast<std::size_t>(std::max(0, index->getInt())), textFrameOf(call.properties),
                                  content.subspan(callIndex + 1, end - callIndex - 1)});
            callIndex = end;
            break;
        }
        case DrawingCallKind::OpenParagraph:
        case DrawingCallKind::OpenListElement:
            paragraphs.emplace_back();
            paragraphs.back().properties = call.properties;
            paragraphs.back().lastFont = fontOf(span, call.properties);
            paragraphs.back().lastFace = originalFaceOf(span, call.properties);
            open = true;
            break;
        case DrawingCallKind::CloseParagraph:
        case DrawingCallKind::CloseListElement:
            open = false;
            break;
        case DrawingCallKind::OpenSpan:
            span = call.properties;
            if (open) {
                Paragraph& paragraph = paragraphs.back();
                paragraph.lastFont = fontOf(span, paragraph.properties);
                paragraph.lastFace = originalFaceOf(span, paragraph.properties);
            }
            break;
        case DrawingCallKind::InsertText: {
            // Paragraph text ends with a carriage return that is no line break.
            QString text = QString::fromUtf8(call.text.cstr());
            if (textValue(span, "fo:text-transform") == "uppercase")
                text = text.toUpper();
            text.remove(QChar('\r'));
            text.replace(QChar('\n'), QChar::LineSeparator);
            // Each anchor character stands for the story's next object.
            const QStringList pieces = text.split(QChar::ObjectReplacementCharacter);
            for (qsizetype index = 0; index < pieces.size(); ++index) {
                if (index > 0 && nextObject < objects.size()) {
                    ++nextObject;
                    appendObject(objects[nextObject - 1]);
                }
                QString piece = shownText(pieces[index], fields);
                if (hyphenate)
                    piece = withHyphenationPoints(piece, textValue(span, "fo:language"), textValue(span, "fo:country"));
                if (!piece.isEmpty() || pieces.size() == 1)
                    append(piece);
            }
            break;
        }
        case DrawingCallKind::InsertTab:
            append(QStringLiteral("\t"));
            break;
        case DrawingCallKind::InsertSpace:
            append(QStringLiteral(" "));
            break;
        case DrawingCallKind::InsertLineBreak:
            append(QString(QChar::LineSeparator));
            break;
        default:
            break;
        }
    }
    return paragraphs;
}

Qt::Alignment alignmentOf(const librevenge::RVNGPropertyList& paragraph)
{
    const QString align = textValue(paragraph, "fo:text-align");
    if (align == "center")
        return Qt::AlignHCenter;
    if (align == "right" || align == "end")
        return Qt::AlignRight;
    if (align == "justify")
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

QList<QTextOption::Tab> tabsOf(const librevenge::RVNGPropertyList& paragraph, double dotsPerInch)
{
    QList<QTextOption::Tab> tabs;
    const librevenge::RVNGPropertyListVector* stops = paragraph.child("style:tab-stops");
    if (!stops)
        return tabs;
    for (unsigned long index = 0; index < stops->count(); ++index) {
        const librevenge::RVNGPropertyList& stop = (*stops)[index];
        const QString type = textValue(stop, "style:type");
        const QTextOption::TabType tabType = type == "right" ? QTextOption::RightTab
            : type == "center"                               ? QTextOption::CenterTab
            : type == "char"                                 ? QTextOption::DelimiterTab
                                                             : QTextOption::LeftTab;
        const QString delimiter = textValue(stop, "style:char");
        tabs.append(QTextOption::Tab(lengthInInches(stop, "style:position", 0) * dotsPerInch, tabType,
                                     delimiter.isEmpty() ? QChar() : delimiter.front()));
    }
    return tabs;
}

// The measures of the face of a run set in font with format's original face.
FaceMeasures measuresOf(const QTextCharFormat& format, const QFont& font)
{
    return faceMeasuresOf(format.stringProperty(originalNameProperty), format.stringProperty(originalStyleProperty), font);
}

// The largest of a measure over the fonts of a line (the layout's font, of
// original face emptyFace, when the line has no format of its own), in
// device units.
template <typename Measure>
double largestOnLine(const QTextLayout& layout, const QTextLine& line, const QTextCharFormat& emptyFace, double dotsPerInch,
                     Measure measure)
{
    const auto inUnits
        = [&](const QFont& font, const FaceMeasures& measures) { return font.pointSizeF() / 72.0 * dotsPerInch * measure(measures); };
    const int start = line.textStart(), end = line.textStart() + line.textLength();
    double largest = 0;
    bool found = false;
    for (const QTextLayout::FormatRange& range : layout.formats())
        if (range.start < end && range.start + range.length > start) {
            largest = std::max(largest, inUnits(range.format.font(), measuresOf(range.format, range.format.font())));
            found = true;
        }
    return found ? largest : inUnits(layout.font(), measuresOf(emptyFace, layout.font()));
}

double firstBaselineOf(const QTextLayout& layout, const QTextLine& line, const QTextCharFormat& emptyFace, double dotsPerInch)
{
    return largestOnLine(layout, line, emptyFace, dotsPerInch, [](const FaceMeasures& measures) { return measures.firstBaselineEms; });
}

// The height the inline objects of line ask for at single spacing, each
// with its distances above and below; 0 without objects.
double objectLineHeightOf(const Paragraph& paragraph, const QTextLine& line, double dotsPerInch)
{
    double height = 0;
    for (const AnchoredObject& object : paragraph.objects)
        if (object.position >= line.textStart() && object.position < line.textStart() + line.textLength())
            height = std::max(height,
                              (object.room.size.height() + object.room.distances.top() + object.room.distances.bottom()) * dotsPerInch);
    return height;
}

// The height a line takes at single spacing (the largest of its fonts),
// scaled by a proportional line height or replaced by a fixed one.
double lineHeightOf(const QTextLayout& layout, const QTextLine& line, const Paragraph& paragraph, double dotsPerInch)
{
    const double singleHeight = std::max(
        objectLineHeightOf(paragraph, line, dotsPerInch),
        largestOnLine(layout, line, paragraph.lastFace, dotsPerInch, [](const FaceMeasures& measures) { return measures.singleLineEms; }));
    const librevenge::RVNGProperty* lineHeight = paragraph.properties["fo:line-height"];
    if (!lineHeight)
        return singleHeight;
    if (lineHeight->getUnit() == librevenge::RVNG_PERCENT || lineHeight->getUnit() == librevenge::RVNG_GENERIC)
        return singleHeight * std::clamp(lineHeight->getDouble(), 0.1, 10.0);
    return lengthInInches(paragraph.properties, "fo:line-height", 0) * dotsPerInch;
}

// A stretch of a line's width, in device units from the inner area's left.
struct Gap {
    double left = 0;
    double right = 0;
};

// Text does not flow into a gap narrower than this beside a shape (inches);
// the line moves below the shape instead.
constexpr double narrowestGap = 0.5;

// The widest part of [left, right) that no obstacle covers between top and
// bottom; nothing when obstacles cover all of it.
std::optional<Gap> widestGap(const std::vector<QRectF>& obstacles, double left, double right, double top, double bottom)
{
    std::vector<Gap> gaps{{left, right}};
    for (const QRectF& obstacle : obstacles) {
        if (obstacle.bottom() <= top || obstacle.top() >= bottom)
            continue;
        std::vector<Gap> remaining;
        for (const Gap& gap : gaps) {
            if (obstacle.right() <= gap.left || obstacle.left() >= gap.right) {
                remaining.push_back(gap);
                continue;
            }
            if (obstacle.left() > gap.left)
                remaining.push_back({gap.left, obstacle.left()});
            if (obstacle.right() < gap.right)
                remaining.push_back({obstacle.right(), gap.right});
        }
        gaps = std::move(remaining);
    }
    std::optional<Gap> widest;
    for (const Gap& gap : gaps)
        if (!widest || gap.right - gap.left > widest->right - widest->left)
            widest = gap;
    return widest;
}

// The lowest bottom of the obstacles that cross [left, right) between top and
// bottom; top when none does.
double belowObstacles(const std::vector<QRectF>& obstacles, double left, double right, double top, double bottom)
{
    double below = top;
    for (const QRectF& obstacle : obstacles)
        if (obstacle.bottom() > top && obstacle.top() < bottom && obstacle.right() > left && obstacle.left() < right)
            below = std::max(below, obstacle.bottom());
    return below;
}

// Paints the text of each inline object of paragraph that has text, in the
// object's box, which stands on the baseline of its line at the place of its
// anchor. painter's coordinates are the paragraph's device units.
void paintInlineTexts(QPainter& painter, const QTextLayout& layout, const Paragraph& paragraph, const std::vector<int>& hiddenLines,
                      const std::vector<NestedText>& nested, double top, const PageFields& fields)
{
    const double dotsPerInch = painter.device()->logicalDpiX();
    for (const AnchoredObject& object : paragraph.objects) {
        const auto text = std::find_if(nested.begin(), nested.end(), [&](const NestedText& each) { return each.index == object.index; });
        if (text == nested.end())
            continue;
        const QTextLine line = layout.lineForTextPosition(object.position);
        if (!line.isValid() || std::find(hiddenLines.begin(), hiddenLines.end(), line.lineNumber()) != hiddenLines.end())
            continue;
        const double left = line.cursorToX(object.position) + object.room.distances.left() * dotsPerInch;
        const double baseline = top + line.y() + line.ascent();
        painter.save();
        painter.translate(left, baseline - (object.room.size.height() + object.room.distances.bottom()) * dotsPerInch);
        painter.scale(dotsPerInch, dotsPerInch);
        TextFrame frame = text->frame;
        frame.bounds.moveTopLeft(QPointF(0, 0));
        paintText(painter, frame, text->content, fields);
        painter.restore();
    }
}

} // namespace

TextFrame textFrameOf(const librevenge::RVNGPropertyList& properties)
{
    TextFrame frame;
    frame.bounds = QRectF(lengthInInches(properties, "svg:x", 0), lengthInInches(properties, "svg:y", 0),
                          lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
    frame.paddingLeft = lengthInInches(properties, "fo:padding-left", 0);
    frame.paddingRight = lengthInInches(properties, "fo:padding-right", 0);
    frame.paddingTop = lengthInInches(properties, "fo:padding-top", 0);
    frame.paddingBottom = lengthInInches(properties, "fo:padding-bottom", 0);
    // Tagged as a length, but the number is degrees.
    frame.rotationDegrees = numberValue(properties, "librevenge:rotate", 0);
    frame.verticalAlignment = textValue(properties, "draw:textarea-vertical-align");
    // libmspub gives a gap to nearly every box; only the count makes columns.
    frame.columnCount = std::max(1, static_cast<int>(numberValue(properties, "fo:column-count", 1)));
    frame.columnGap = lengthInInches(properties, "fo:column-gap", 0);
    const librevenge::RVNGProperty* hyphenate = properties[hyphenateProperty];
    frame.hyphenate = hyphenate && hyphenate->getInt() != 0;
    frame.hyphenationZone = lengthInInches(properties, hyphenationZoneProperty, 0);
    if (const librevenge::RVNGPropertyListVector* objects = properties.child(inlineObjectsProperty))
        for (unsigned long index = 0; index < objects->count(); ++index) {
            const librevenge::RVNGPropertyList& object = (*objects)[index];
            frame.inlineObjects.push_back(
                {QSizeF(lengthInInches(object, "svg:width", 0), lengthInInches(object, "svg:height", 0)),
                 QMarginsF(lengthInInches(object, "fo:margin-left", 0), lengthInInches(object, "fo:margin-top", 0),
                           lengthInInches(object, "fo:margin-right", 0), lengthInInches(object, "fo:margin-bottom", 0))});
        }
    if (const librevenge::RVNGPropertyListVector* rects = properties.child(wrapAroundProperty))
        for (unsigned long index = 0; index < rects->count(); ++index) {
            const librevenge::RVNGPropertyList& rect = (*rects)[index];
            frame.wrapAround.emplace_back(lengthInInches(rect, "svg:x", 0), lengthInInches(rect, "svg:y", 0),
                                          lengthInInches(rect, "svg:width", 0), lengthInInches(rect, "svg:height", 0));
        }
    return frame;
}

void paintText(QPainter& painter, const TextFrame& frame, std::span<const DrawingCall> content, const PageFields& fields)
{
    QPaintDevice* device = painter.device();
    std::vector<NestedText> nested;
    std::vector<Paragraph> paragraphs = paragraphsOf(content, fields, frame.hyphenate, frame.inlineObjects, device, nested);
    if (paragraphs.empty())
        return;
    const double dotsPerInch = device->logicalDpiX();
    const double innerWidth = std::max(0.0, frame.bounds.width() - frame.paddingLeft - frame.paddingRight) * dotsPerInch;
    const double innerHeight = std::max(0.0, frame.bounds.height() - frame.paddingTop - frame.paddingBottom) * dotsPerInch;
    ColumnFlow flow(innerWidth, innerHeight, frame.columnCount, frame.columnGap * dotsPerInch);
    // The shapes text flows around, in the inner area's device units. Text
    // set lower in its box, or turned, is laid over them as before.
    std::vector<QRectF> obstacles;
    const bool topAligned = frame.verticalAlignment.isEmpty() || frame.verticalAlignment == "top";
    if (frame.rotationDegrees == 0 && topAligned)
        for (const QRectF& rect : frame.wrapAround)
            obstacles.emplace_back((rect.left() - frame.bounds.left() - frame.paddingLeft) * dotsPerInch,
                                   (rect.top() - frame.bounds.top() - frame.paddingTop) * dotsPerInch, rect.width() * dotsPerInch,
                                   rect.height() * dotsPerInch);

    std::vector<PlacedParagraph> placed;
    for (Paragraph& paragraph : paragraphs) {
        const librevenge::RVNGPropertyList& properties = paragraph.properties;
        const double marginLeft = lengthInInches(properties, "fo:margin-left", 0) * dotsPerInch;
        const double marginRight = lengthInInches(properties, "fo:margin-right", 0) * dotsPerInch;
        const double indent = lengthInInches(properties, "fo:text-indent", 0) * dotsPerInch;
        // A list item's label hangs at the first line's indent and its text
        // starts at the left margin.
        const QString label = textValue(properties, listLabelProperty);
        const double firstIndent = label.isEmpty() || indent >= 0 ? indent : 0;
        flow.skip(lengthInInches(properties, "fo:margin-top", 0) * dotsPerInch);

        PlacedParagraph result;
        result.layout = std::make_unique<QTextLayout>(paragraph.text, paragraph.lastFont, device);
        QTextLayout& layout = *result.layout;
        layout.setFormats(withOwnUnderlines(paragraph.formats));
        QTextOption option(alignmentOf(properties));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(0.5 * dotsPerInch);
        option.setUseDesignMetrics(true);
        option.setTabs(tabsOf(properties, dotsPerInch));
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        // A hyphenating story breaks a word only where the line would
        // otherwise leave more than its zone free.
        const auto setLineWidth = [&](QTextLine& line, double width) {
            line.setLineWidth(width);
            if (frame.hyphenate)
                keepToHyphenationZone(line, paragraph.text, width, frame.hyphenationZone * dotsPerInch);
        };
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            const double lineLeft = marginLeft + (first ? firstIndent : 0);
            const double lineWidth = flow.columnWidth() - lineLeft - marginRight;
            setLineWidth(line, std::max(1.0, lineWidth));
            // Raised and lowered text widens its line.
            const ShiftedTextRoom room = roomForShiftedText(layout, line, device);
            double height = lineHeightOf(layout, line, paragraph, dotsPerInch) + room.above + room.below;
            double ascent
                = std::max(firstBaselineOf(layout, line, paragraph.lastFace, dotsPerInch), objectLineHeightOf(paragraph, line, dotsPerInch))
                + room.above;
            double shift = 0;
            // Beside the shapes over the box the line takes the widest gap
            // they leave; where none is wide enough it moves below them.
            for (int tries = 0; !obstacles.empty() && tries < 16; ++tries) {
                const LineSlot next = flow.peek(height, ascent, line.descent() + room.below);
                const double left = next.columnLeft + lineLeft, right = left + lineWidth;
                const double top = next.baseline - ascent, bottom = next.baseline + line.descent();
                const auto gap = widestGap(obstacles, left, right, top, bottom);
                if (gap && gap->right - gap->left >= narrowestGap * dotsPerInch) {
                    if (gap->right - gap->left < lineWidth) {
                        shift = gap->left - left;
                        setLineWidth(line, gap->right - gap->left);
                        height = lineHeightOf(layout, line, paragraph, dotsPerInch) + room.above + room.below;
                        ascent = std::max(firstBaselineOf(layout, line, paragraph.lastFace, dotsPerInch),
                                          objectLineHeightOf(paragraph, line, dotsPerInch))
                            + room.above;
                    }
                    break;
                }
                const double below = belowObstacles(obstacles, left, right, top, bottom);
                if (below <= top)
                    break;
                flow.skip(below - top);
            }
            const LineSlot slot = flow.place(height, ascent, line.descent() + room.below);
            line.setPosition(QPointF(slot.columnLeft + lineLeft + shift, slot.baseline - line.ascent()));
            if (!slot.shown)
                result.hiddenLines.push_back(line.lineNumber());
            first = false;
        }
        layout.endLayout();
        if (!label.isEmpty() && indent < 0 && layout.lineCount() > 0 && result.hiddenLines.empty()) {
            const QTextLine firstLine = layout.lineAt(0);
            result.label = labelLayoutOf(label, paragraph, firstLine, firstLine.x() + indent, device);
        }
        // The space after the last paragraph does not count: bottom-aligned
        // text ends on the last paragraph's last line.
        if (&paragraph != &paragraphs.back())
            flow.skip(lengthInInches(properties, "fo:margin-bottom", 0) * dotsPerInch);
        placed.push_back(std::move(result));
    }

    // Columns are filled from the top; a single column is placed as a whole,
    // and text taller than its box starts at the box's top whatever the
    // alignment, never above it over what lies there.
    double top = 0;
    if (!flow.hasColumns()) {
        if (frame.verticalAlignment == "middle" || frame.verticalAlignment == "center")
            top = std::max(0.0, (innerHeight - flow.usedHeight()) / 2);
        else if (frame.verticalAlignment == "bottom")
            top = std::max(0.0, innerHeight - flow.usedHeight());
    }

    painter.save();
    if (frame.rotationDegrees != 0) {
        const QPointF center = frame.bounds.center();
        painter.translate(center);
        painter.rotate(frame.rotationDegrees);
        painter.translate(-center);
    }
    painter.translate(frame.bounds.left() + frame.paddingLeft, frame.bounds.top() + frame.paddingTop);
    painter.scale(1.0 / dotsPerInch, 1.0 / dotsPerInch);
    for (const PlacedParagraph& paragraph : placed) {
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
    for (std::size_t index = 0; index < placed.size(); ++index)
        paintInlineTexts(painter, *placed[index].layout, paragraphs[index], placed[index].hiddenLines, nested, top, fields);
    painter.restore();
}

} // namespace zentrope::render
