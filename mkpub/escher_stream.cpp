// Writing EscherStm and EscherDelayStm. EscherStm holds a drawing group (its
// picture store lists the pictures) and one drawing whose shapes carry, in
// their client data, the sequence number that ties them to the Contents
// stream. Positions are EMU from the centre of the page. The reader expects
// four extra bytes after the drawing group and after each drawing.
#include "mkpub/escher_stream.h"

#include "mkpub/escher_records.h"
#include "mkpub/text_encoding.h"
#include "mkpub/units.h"
#include "pubformat/escher.h"
#include "pubformat/text.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace zentrope::mkpub {

namespace {

using namespace pubformat::escher;

struct Bounds {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

Bounds boundsOfBox(const Box& box)
{
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

Bounds boundsOfPoints(const std::vector<Point>& points)
{
    Bounds bounds{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const auto& point : points) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    return bounds;
}

void setStyle(ShapeProperties& properties, const ShapeStyle& style)
{
    if (style.gradient) {
        const Gradient& gradient = *style.gradient;
        const std::uint32_t type = gradient.kind == GradientKind::TopToBottom ? linearGradientFill
            : gradient.kind == GradientKind::OutlineToCentre                  ? shapeGradientFill
                                                                              : pointGradientFill;
        properties.set(FillTypeProperty, type);
        properties.set(FillColorProperty, encodeColor(gradient.from));
        properties.set(FillBackColorProperty, encodeColor(gradient.to));
        if (gradient.focus != 0)
            properties.set(FillFocusProperty, static_cast<std::uint32_t>(gradient.focus));
        // The fill-to properties left out are 0: the top-left corner.
        properties.set(FillFlagsProperty, fillFlagsFilled);
    } else if (style.fill) {
        properties.set(FillColorProperty, encodeColor(*style.fill));
        properties.set(FillFlagsProperty, fillFlagsFilled);
    } else {
        properties.set(FillFlagsProperty, fillFlagsNone);
    }
    if (style.stroke) {
        properties.set(LineColorProperty, encodeColor(style.stroke->color));
        properties.set(LineWidthProperty, static_cast<std::uint32_t>(pointsToEmu(style.stroke->widthPoints)));
        properties.set(LineFlagsProperty, lineFlagsDrawn);
        if (style.stroke->dash == LineDash::Dash)
            properties.set(LineDashProperty, dashLine);
    } else {
        properties.set(LineFlagsProperty, lineFlagsNone);
    }
    if (style.shadow) {
        properties.set(ShadowTypeProperty, offsetShadow);
        properties.set(ShadowColorProperty, encodeColor(style.shadow->color));
        properties.set(ShadowOpacityProperty, opaqueShadow);
        properties.set(ShadowOffsetXProperty, static_cast<std::uint32_t>(pointsToEmu(style.shadow->offsetPoints.x)));
        properties.set(ShadowOffsetYProperty, static_cast<std::uint32_t>(pointsToEmu(style.shadow->offsetPoints.y)));
        properties.set(ShadowFlagsProperty, shadowFlagsOn);
    }
}

// A WordArt's text, each line ended by CR LF as Publisher writes it, its
// font family and its bold and italic flags.
void setWordArtText(ShapeProperties& properties, const WordArt& wordArt)
{
    std::string text;
    for (const std::string& line : wordArt.lines)
        text += line + "\r\n";
    properties.setComplex(GeometryTextProperty, nulTerminatedUtf16(toUtf16(text)));
    properties.setComplex(GeometryTextFontProperty, nulTerminatedUtf16(toUtf16(wordArt.fontFamily)));
    std::uint32_t flags = (geometryTextBoldBit | geometryTextItalicBit) << 16;
    flags |= (wordArt.bold ? geometryTextBoldBit : 0) | (wordArt.italic ? geometryTextItalicBit : 0);
    properties.set(GeometryTextFlagsProperty, flags);
}

// One shape of a table's formatting drawing: a cell's fill or a grid line.
struct TableFormattingShape {
    std::uint32_t tableSequenceNumber = 0;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> anchor;
    Color color{};
    std::uint32_t widthEmu = 0;
};

std::vector<TableFormattingShape> tableFormattingShapes(const Layout& layout)
{
    std::vector<TableFormattingShape> shapes;
    for (const PlacedShape& placed : layout.shapes) {
        const Table* grid = placed.element ? std::get_if<Table>(placed.element) : nullptr;
        if (!grid || grid->rows.empty())
            continue;
        const auto rows = static_cast<std::uint32_t>(grid->rows.size());
        const auto columns = static_cast<std::uint32_t>(grid->rows.front().size());
        for (std::uint32_t row = 0; row < grid->fills.size() && row < rows; ++row)
            for (std::uint32_t column = 0; column < grid->fills[row].size() && column < columns; ++column)
                if (const std::optional<Color>& fill = grid->fills[row][column])
                    shapes.push_back({placed.sequenceNumber, {{table::cellIndex, row * columns + column}}, *fill, 0});
        if (!grid->gridLines)
            continue;
        const Color color = grid->gridLines->color;
        const auto width = static_cast<std::uint32_t>(pointsToEmu(grid->gridLines->widthPoints));
        for (std::uint32_t row = 0; row <= rows; ++row)
            shapes.push_back({placed.sequenceNumber,
                              {{table::segmentKind, table::horizontalBorder},
                               {table::startRowLine, row},
                               {table::endRowLine, row},
                               {table::endColumnLine, columns}},
                              color,
                              width});
        for (std::uint32_t column = 0; column <= columns; ++column)
            shapes.push_back({placed.sequenceNumber,
                              {{table::segmentKind, table::verticalBorder},
                               {table::startColumnLine, column},
                               {table::endRowLine, rows},
                               {table::endColumnLine, column}},
                              color,
                              width});
    }
    return shapes;
}

// The polygon's corners relative to its bounds, in EMU, as 32-bit pairs.
std::vector<std::uint8_t> encodeVertices(const std::vector<Point>& points, const Bounds& bounds)
{
    ByteWriter out;
    const auto count = static_cast<std::uint16_t>(points.size());
    out.writeU16(count);
    out.writeU16(count);
    out.writeU16(vertexSize);
    for (const auto& point : points) {
        out.writeI32(inchesToEmu(point.x - bounds.left));
        out.writeI32(inchesToEmu(point.y - bounds.top));
    }
    return out.take();
}

// A picture's 16-byte identifier: any value but all zeros, which the reader
// takes for an empty slot.
std::array<std::uint8_t, 16> pictureIdentifier(const Picture& picture, std::size_t index)
{
    std::uint64_t hash = 1469598103934665603ull ^ index;
    for (std::uint8_t byte : picture.bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    std::array<std::uint8_t, 16> identifier{};
    for (std::size_t position = 0; position < identifier.size(); ++position)
        identifier[position] = static_cast<std::uint8_t>(hash >> (8 * (position % 8))) ^ static_cast<std::uint8_t>(position + 1);
    return identifier;
}

struct ShapeDescription {
    std::uint16_t kind = RectangleKind;
    std::uint32_t flags = 0;
    Bounds bounds;
    ShapeProperties properties;
    ShapeProperties tertiaryProperties;
};

ShapeDescription describeShape(const PlacedShape& shape, const Document& document)
{
    ShapeDescription description;
    description.properties.set(FillFlagsProperty, fillFlagsNone);
    description.properties.set(LineFlagsProperty, lineFlagsNone);
    if (!shape.element) {
        const double centreX = document.widthInches / 2;
        const double centreY = document.heightInches / 2;
        description.bounds = {centreX, centreY, centreX, centreY};
        return description;
    }
    std::visit(
        [&](const auto& element) {
            using Kind = std::decay_t<decltype(element)>;
            if constexpr (std::is_same_v<Kind, TextBox>) {
                description.kind = TextBoxKind;
                description.bounds = boundsOfBox(element.box);
                if (element.columns > 1) {
                    description.tertiaryProperties.set(pubformat::columnCountProperty, static_cast<std::uint32_t>(element.columns));
                    description.tertiaryProperties.set(pubformat::columnGapProperty,
                                                       static_cast<std::uint32_t>(inchesToEmu(element.columnGapInches)));
                }
            } else if constexpr (std::is_same_v<Kind, Shape>) {
                description.kind = element.kind == ShapeKind::Ellipse ? EllipseKind : RectangleKind;
                description.bounds = boundsOfBox(element.box);
                setStyle(description.properties, element.style);
            } else if constexpr (std::is_same_v<Kind, Line>) {
                description.kind = LineKind;
                description.bounds = boundsOfPoints({element.from, element.to});
                // A line runs from the top-left to the bottom-right corner of
                // its bounds; flips make it run the other ways.
                if (element.to.x < element.from.x)
                    description.flags |= FlipHorizontalFlag;
                if (element.to.y < element.from.y)
                    description.flags |= FlipVerticalFlag;
                setStyle(description.properties, ShapeStyle{std::nullopt, element.stroke});
            } else if constexpr (std::is_same_v<Kind, Polygon>) {
                description.kind = FreeformKind;
                description.bounds = boundsOfPoints(element.points);
                const Bounds& bounds = description.bounds;
                description.properties.set(GeometryRightProperty, static_cast<std::uint32_t>(inchesToEmu(bounds.right - bounds.left)));
                description.properties.set(GeometryBottomProperty, static_cast<std::uint32_t>(inchesToEmu(bounds.bottom - bounds.top)));
                description.properties.setComplex(VerticesProperty, encodeVertices(element.points, bounds));
                setStyle(description.properties, element.style);
            } else if constexpr (std::is_same_v<Kind, WordArt>) {
                description.kind = PlainTextKind;
                description.bounds = boundsOfBox(element.box);
                setStyle(description.properties, element.style);
                setWordArtText(description.properties, element);
            } else if constexpr (std::is_same_v<Kind, Table>) {
                description.bounds = boundsOfBox(element.box);
            } else if constexpr (std::is_same_v<Kind, Picture>) {
                description.bounds = boundsOfBox(element.box);
                const auto picture = static_cast<std::uint32_t>(*shape.pictureIndex + 1);
                if (element.fill == PictureFill::Tile) {
                    description.properties.set(FillTypeProperty, textureFill);
                    description.properties.set(FillPictureProperty, picture);
                    description.properties.set(FillFlagsProperty, fillFlagsFilled);
                } else {
                    description.properties.set(PictureIdProperty, picture);
                }
                const std::pair<std::uint16_t, double> crops[] = {{CropFromLeftProperty, element.crop.left},
                                                                  {CropFromTopProperty, element.crop.top},
                                                                  {CropFromRightProperty, element.crop.right},
                                                                  {CropFromBottomProperty, element.crop.bottom}};
                for (const auto& [id, fraction] : crops)
                    if (fraction != 0)
                        description.properties.set(id,
                                                   static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(fraction * 65536))));
                if (element.textFlowsAround && element.wrapDistanceInches)
                    for (const auto side :
                         {WrapDistanceLeftProperty, WrapDistanceTopProperty, WrapDistanceRightProperty, WrapDistanceBottomProperty})
                        description.properties.set(side, static_cast<std::uint32_t>(inchesToEmu(*element.wrapDistanceInches)));
                if (element.brightness != 0.5)
                    description.properties.set(
                        PictureBrightnessProperty,
                        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround((element.brightness - 0.5) * 65536))));
                if (element.recolor)
                    description.tertiaryProperties.set(PictureRecolorProperty, encodeColor(*element.recolor));
                if (element.transparent)
                    description.properties.set(PictureTransparentProperty, encodeColor(*element.transparent));
                if (!element.alternativeText.empty())
                    description.properties.setComplex(DescriptionProperty, nulTerminatedUtf16(toUtf16(element.alternativeText)));
            }
        },
        *shape.element);
    return description;
}

class EscherWriter {
public:
    EscherWriter(const Document& document, const Layout& layout) : m_document(document), m_layout(layout) { }

    EscherStreams write()
    {
        writeDelayStream();
        writeDrawingGroup();
        m_drawing.writeZeros(drawingTrailerSize);
        writeDrawing();
        m_drawing.writeZeros(drawingTrailerSize);
        const std::vector<TableFormattingShape> formatting = tableFormattingShapes(m_layout);
        if (!formatting.empty()) {
            writeTableFormattingDrawing(formatting);
            m_drawing.writeZeros(drawingTrailerSize);
        }
        if (std::any_of(m_document.pages.begin(), m_document.pages.end(), [](const Page& page) { return page.background.has_value(); })) {
            writeBackgroundDrawing();
            m_drawing.writeZeros(drawingTrailerSize);
        }
        return {m_drawing.take(), m_delay.take()};
    }

private:
    static constexpr std::uint32_t firstShapeId = 1024;
    // The drawings' ids: the document's shapes, then the tables' formatting.
    static constexpr std::uint16_t documentDrawing = 1;
    static constexpr std::uint16_t tableFormattingDrawing = 2;
    static constexpr std::uint16_t backgroundDrawing = 3;

    std::uint32_t shapeCount() const { return static_cast<std::uint32_t>(m_layout.shapes.size()) + 1; }

    void writeDelayStream()
    {
        for (std::size_t index = 0; index < m_layout.pictures.size(); ++index) {
            const Picture& picture = *m_layout.pictures[index];
            const bool png = picture.format == PictureFormat::Png;
            m_delayOffsets.push_back(static_cast<std::uint32_t>(m_delay.size()));
            // One identifier, then the marker.
            std::size_t record = beginEscherRecord(m_delay, png ? PngPicture : JpegPicture, plainVersion, png ? pngInstance : jpegInstance);
            m_delay.writeBytes(pictureIdentifier(picture, index));
            m_delay.writeU8(pictureMarker);
            m_delay.writeBytes(picture.bytes);
            endEscherRecord(m_delay, record);
            m_delaySizes.push_back(static_cast<std::uint32_t>(m_delay.size() - m_delayOffsets.back()));
        }
    }

    void writeDrawingGroup()
    {
        std::size_t group = beginEscherContainer(m_drawing, DrawingGroupContainer);
        std::size_t header = beginEscherRecord(m_drawing, DrawingGroupRecord);
        m_drawing.writeU32(firstShapeId + shapeCount()); // largest shape id + 1
        m_drawing.writeU32(2);                           // id clusters + 1
        m_drawing.writeU32(shapeCount());                // shapes saved
        m_drawing.writeU32(1);                           // drawings saved
        m_drawing.writeU32(1);                           // cluster: drawing 1
        m_drawing.writeU32(shapeCount());                // and its shape count
        endEscherRecord(m_drawing, header);
        writePictureStore();
        endEscherRecord(m_drawing, group);
    }

    // Each entry is exactly 44 bytes: the reader steps through them by that size.
    void writePictureStore()
    {
        const auto count = static_cast<std::uint16_t>(m_layout.pictures.size());
        std::size_t store = beginEscherContainer(m_drawing, PictureStoreContainer, count);
        for (std::size_t index = 0; index < m_layout.pictures.size(); ++index) {
            const Picture& picture = *m_layout.pictures[index];
            const std::uint8_t blipType = picture.format == PictureFormat::Png ? pngBlipType : jpegBlipType;
            std::size_t entry = beginEscherRecord(m_drawing, PictureStoreEntry, pictureEntryVersion, blipType);
            m_drawing.writeU8(blipType);
            m_drawing.writeU8(blipType);
            m_drawing.writeBytes(pictureIdentifier(picture, index));
            m_drawing.writeU16(pictureEntryTag);
            m_drawing.writeU32(m_delaySizes[index]);
            m_drawing.writeU32(referencesTo(index));
            m_drawing.writeU32(m_delayOffsets[index]);
            m_drawing.writeZeros(4); // usage, name length, two unused bytes
            endEscherRecord(m_drawing, entry);
        }
        endEscherRecord(m_drawing, store);
    }

    // How many shapes show the store's picture at index.
    std::uint32_t referencesTo(std::size_t index) const
    {
        return static_cast<std::uint32_t>(std::count_if(m_layout.shapes.begin(), m_layout.shapes.end(),
                                                        [&](const PlacedShape& shape) { return shape.pictureIndex == index; }));
    }

    void writeDrawing()
    {
        std::size_t drawing = beginEscherContainer(m_drawing, DrawingContainer, documentDrawing);
        std::size_t header = beginEscherRecord(m_drawing, DrawingRecord, plainVersion, documentDrawing);
        m_drawing.writeU32(shapeCount());
        m_drawing.writeU32(firstShapeId + shapeCount() - 1);
        endEscherRecord(m_drawing, header);
        std::size_t group = beginEscherContainer(m_drawing, GroupContainer);
        writePatriarch(firstShapeId);
        for (std::size_t index = 0; index < m_layout.shapes.size(); ++index)
            writeShape(m_layout.shapes[index], firstShapeId + 1 + static_cast<std::uint32_t>(index));
        endEscherRecord(m_drawing, group);
        endEscherRecord(m_drawing, drawing);
    }

    // Tables' fills and borders: a drawing of their own, whose shapes have no
    // client data (so a reader does not take them for the document's shapes)
    // and name their table and place in the client anchor.
    void writeTableFormattingDrawing(const std::vector<TableFormattingShape>& shapes)
    {
        const auto firstId = firstShapeId + 1024;
        std::size_t drawing = beginEscherContainer(m_drawing, DrawingContainer, tableFormattingDrawing);
        std::size_t header = beginEscherRecord(m_drawing, DrawingRecord, plainVersion, tableFormattingDrawing);
        m_drawing.writeU32(static_cast<std::uint32_t>(shapes.size()) + 1);
        m_drawing.writeU32(firstId + static_cast<std::uint32_t>(shapes.size()));
        endEscherRecord(m_drawing, header);
        std::size_t group = beginEscherContainer(m_drawing, GroupContainer);
        writePatriarch(firstId);
        for (std::size_t index = 0; index < shapes.size(); ++index) {
            const TableFormattingShape& shape = shapes[index];
            std::size_t container = beginEscherContainer(m_drawing, ShapeContainer);
            std::size_t record = beginEscherRecord(m_drawing, ShapeRecord, shapeVersion, RectangleKind);
            m_drawing.writeU32(firstId + 1 + static_cast<std::uint32_t>(index));
            m_drawing.writeU32(HasAnchorFlag | HasKindFlag);
            endEscherRecord(m_drawing, record);
            ShapeProperties properties;
            properties.set(FillColorProperty, encodeColor(shape.color));
            properties.set(FillFlagsProperty, fillFlagsFilled);
            if (shape.widthEmu > 0)
                properties.set(LineWidthProperty, shape.widthEmu);
            properties.set(LineFlagsProperty, lineFlagsNone);
            properties.write(m_drawing);
            std::size_t anchor = beginEscherRecord(m_drawing, ClientAnchor);
            const std::size_t values = m_drawing.beginLength();
            writeValue(table::tableSequenceNumber, static_cast<std::int32_t>(shape.tableSequenceNumber));
            for (const auto& [id, value] : shape.anchor)
                writeValue(id, static_cast<std::int32_t>(value));
            m_drawing.endLength(values);
            endEscherRecord(m_drawing, anchor);
            endEscherRecord(m_drawing, container);
        }
        endEscherRecord(m_drawing, group);
        endEscherRecord(m_drawing, drawing);
    }

    // The pages' backgrounds: a drawing of their own, as Publisher keeps
    // them, each a rectangle over the whole page that the page chunk names.
    void writeBackgroundDrawing()
    {
        const auto firstId = firstShapeId + 2048;
        const auto count = static_cast<std::uint32_t>(
            std::count_if(m_document.pages.begin(), m_document.pages.end(), [](const Page& page) { return page.background.has_value(); }));
        std::size_t drawing = beginEscherContainer(m_drawing, DrawingContainer, backgroundDrawing);
        std::size_t header = beginEscherRecord(m_drawing, DrawingRecord, plainVersion, backgroundDrawing);
        m_drawing.writeU32(count + 1);
        m_drawing.writeU32(firstId + count);
        endEscherRecord(m_drawing, header);
        std::size_t group = beginEscherContainer(m_drawing, GroupContainer);
        writePatriarch(firstId);
        std::uint32_t shapeId = firstId;
        for (std::size_t page = 0; page < m_document.pages.size(); ++page) {
            const auto number = m_layout.pageBackgroundSequenceNumbers[page];
            if (!number)
                continue;
            std::size_t container = beginEscherContainer(m_drawing, ShapeContainer);
            std::size_t record = beginEscherRecord(m_drawing, ShapeRecord, shapeVersion, RectangleKind);
            m_drawing.writeU32(++shapeId);
            m_drawing.writeU32(HasAnchorFlag | HasKindFlag);
            endEscherRecord(m_drawing, record);
            ShapeProperties properties;
            setStyle(properties, *m_document.pages[page].background);
            properties.write(m_drawing);
            writeAnchorAndData({0, 0, m_document.widthInches, m_document.heightInches}, *number);
            endEscherRecord(m_drawing, container);
        }
        endEscherRecord(m_drawing, group);
        endEscherRecord(m_drawing, drawing);
    }

    // The group every drawing starts with; it has no client data, so a
    // reader does not take it for a shape of the document.
    void writePatriarch(std::uint32_t shapeId)
    {
        std::size_t container = beginEscherContainer(m_drawing, ShapeContainer);
        std::size_t groupRecord = beginEscherRecord(m_drawing, GroupShapeRecord, groupShapeVersion);
        m_drawing.writeZeros(16);
        endEscherRecord(m_drawing, groupRecord);
        std::size_t shape = beginEscherRecord(m_drawing, ShapeRecord, shapeVersion);
        m_drawing.writeU32(shapeId);
        m_drawing.writeU32(GroupFlag | PatriarchFlag);
        endEscherRecord(m_drawing, shape);
        endEscherRecord(m_drawing, container);
    }

    void writeShape(const PlacedShape& placed, std::uint32_t shapeId)
    {
        ShapeDescription description = describeShape(placed, m_document);
        std::size_t container = beginEscherContainer(m_drawing, ShapeContainer);

        std::size_t shape = beginEscherRecord(m_drawing, ShapeRecord, shapeVersion, description.kind);
        m_drawing.writeU32(shapeId);
        m_drawing.writeU32(description.flags | HasAnchorFlag | HasKindFlag);
        endEscherRecord(m_drawing, shape);

        description.properties.write(m_drawing);
        if (!description.tertiaryProperties.empty())
            description.tertiaryProperties.write(m_drawing, pubformat::escher::TertiaryPropertiesRecord);

        writeAnchorAndData(description.bounds, placed.sequenceNumber);
        endEscherRecord(m_drawing, container);
    }

    // A shape's client anchor (bounds, from the page's centre) and client
    // data (its sequence number); each starts with a length counting itself,
    // as Publisher writes them.
    void writeAnchorAndData(const Bounds& bounds, std::uint32_t sequenceNumber)
    {
        const double centreX = m_document.widthInches / 2;
        const double centreY = m_document.heightInches / 2;
        std::size_t anchor = beginEscherRecord(m_drawing, ClientAnchor);
        const std::size_t anchorValues = m_drawing.beginLength();
        writeValue(pubformat::escher::anchor::left, inchesToEmu(bounds.left - centreX));
        writeValue(pubformat::escher::anchor::top, inchesToEmu(bounds.top - centreY));
        writeValue(pubformat::escher::anchor::right, inchesToEmu(bounds.right - centreX));
        writeValue(pubformat::escher::anchor::bottom, inchesToEmu(bounds.bottom - centreY));
        m_drawing.endLength(anchorValues);
        endEscherRecord(m_drawing, anchor);

        std::size_t data = beginEscherRecord(m_drawing, ClientData);
        const std::size_t dataValues = m_drawing.beginLength();
        writeValue(clientShapeSequenceNumber, static_cast<std::int32_t>(sequenceNumber));
        m_drawing.endLength(dataValues);
        endEscherRecord(m_drawing, data);
    }

    void writeValue(std::uint16_t id, std::int32_t value)
    {
        m_drawing.writeU16(id);
        m_drawing.writeI32(value);
    }

    const Document& m_document;
    const Layout& m_layout;
    ByteWriter m_drawing;
    ByteWriter m_delay;
    std::vector<std::uint32_t> m_delayOffsets;
    std::vector<std::uint32_t> m_delaySizes;
};

} // namespace

EscherStreams makeEscherStreams(const Document& document, const Layout& layout)
{
    return EscherWriter(document, layout).write();
}

} // namespace zentrope::mkpub
