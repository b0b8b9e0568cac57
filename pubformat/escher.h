// The Escher (Office drawing) stream of a Publisher document: one source for
// the writer and the readers.
//
// A record is a 16-bit version and instance (version 0xF marks a container),
// a 16-bit type and a 32-bit length of what follows the 8-byte header. A
// shape's properties are a table of (16-bit id, 32-bit value) pairs. A
// shape's client anchor and client data each hold a 32-bit length counting
// itself, then (16-bit id, 32-bit value) pairs. Lengths are EMU, colours
// 0x00BBGGRR (or 0x08nnnnnn: entry n of the document's palette).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zentrope::pubformat::escher {

/// The drawing stream's name in the document's compound file.
inline constexpr const char* escherStreamName = "Escher/EscherStm";
/// The stream of the pictures' data, which picture store entries point into.
inline constexpr const char* escherDelayStreamName = "Escher/EscherDelayStm";

/// The size of a record's header.
inline constexpr std::size_t recordHeaderSize = 8;

/// A record header's first field: the version in its low four bits, the
/// instance in the twelve above.
constexpr std::uint16_t versionOf(std::uint16_t versionAndInstance)
{
    return versionAndInstance & 0xF;
}
constexpr std::uint16_t instanceOf(std::uint16_t versionAndInstance)
{
    return versionAndInstance >> 4;
}
constexpr std::uint16_t versionAndInstance(std::uint16_t version, std::uint16_t instance)
{
    return static_cast<std::uint16_t>(instance << 4 | version);
}

/// The version that marks a container, and the versions of the other
/// records: a property table, a shape, a picture store entry, a group's
/// shape record, and the plain records (the drawing group's and drawings'
/// own, client anchor and data, pictures).
inline constexpr std::uint16_t containerVersion = 0xF;
inline constexpr std::uint16_t propertiesVersion = 0x3;
inline constexpr std::uint16_t shapeVersion = 0x2;
inline constexpr std::uint16_t pictureEntryVersion = 0x2;
inline constexpr std::uint16_t groupShapeVersion = 0x1;
inline constexpr std::uint16_t plainVersion = 0x0;

/// A drawing group and each drawing are followed by four bytes of their own.
inline constexpr std::size_t drawingTrailerSize = 4;

enum RecordType : std::uint16_t {
    DrawingGroupContainer = 0xF000,
    PictureStoreContainer = 0xF001,
    DrawingContainer = 0xF002,
    GroupContainer = 0xF003,
    ShapeContainer = 0xF004,
    DrawingGroupRecord = 0xF006,
    PictureStoreEntry = 0xF007,
    DrawingRecord = 0xF008,
    GroupShapeRecord = 0xF009,
    ShapeRecord = 0xF00A,
    PropertiesRecord = 0xF00B,
    TertiaryPropertiesRecord = 0xF122, // a second property table, of text-box settings among others
    /// A grouped shape's edges in its group's coordinates (four signed
    /// 32-bit numbers: left, top, right, bottom); a group's own coordinates
    /// are its group shape record's, in the same order.
    ChildAnchor = 0xF00F,
    ClientAnchor = 0xF010,
    ClientData = 0xF011,
    EmfPicture = 0xF01A,
    WmfPicture = 0xF01B,
    JpegPicture = 0xF01D,
    PngPicture = 0xF01E,
    DibPicture = 0xF01F,
    TiffPicture = 0xF029,
    CmykJpegPicture = 0xF02A,
};

/// A picture record's data: one or two 16-byte identifiers (one when the
/// record's instance is the type's single-identifier one), then for raster
/// pictures a marker byte and the picture (CMYK JPEGs have 16 more bytes
/// before it), for metafiles a header and the compressed metafile.
inline constexpr std::size_t pictureIdentifierSize = 16;
inline constexpr std::size_t pictureMarkerSize = 1;
inline constexpr std::uint8_t pictureMarker = 0xFF;
inline constexpr std::size_t cmykJpegExtraSize = 16;
/// The single-identifier instances of PNG and JPEG pictures.
inline constexpr std::uint16_t pngInstance = 0x6E0;
inline constexpr std::uint16_t jpegInstance = 0x46A;

/// Where a metafile picture record's data gives the metafile's size before
/// compression (a 32-bit number after the identifiers); nothing for other
/// records.
constexpr std::optional<std::size_t> metafileSizeOffset(std::uint16_t type, std::uint16_t instance)
{
    if (type == EmfPicture)
        return (instance == 0x3D4 ? 1 : 2) * pictureIdentifierSize;
    if (type == WmfPicture)
        return (instance == 0x216 ? 1 : 2) * pictureIdentifierSize;
    return std::nullopt;
}

/// Where the picture begins in the data of a raster picture record of this
/// type and instance; nothing for other records (metafiles, kept compressed).
constexpr std::optional<std::size_t> rasterPictureOffset(std::uint16_t type, std::uint16_t instance)
{
    bool oneIdentifier = false;
    std::size_t extra = 0;
    switch (type) {
    case PngPicture:
        oneIdentifier = instance == pngInstance;
        break;
    case JpegPicture:
        oneIdentifier = instance == jpegInstance || instance == 0x6E2;
        break;
    case CmykJpegPicture:
        oneIdentifier = instance == 0x46B || instance == 0x6E3;
        extra = cmykJpegExtraSize;
        break;
    case DibPicture:
        oneIdentifier = instance == 0x7A8;
        break;
    case TiffPicture:
        oneIdentifier = instance == 0x6E4;
        break;
    default:
        return std::nullopt;
    }
    return (oneIdentifier ? 1 : 2) * pictureIdentifierSize + pictureMarkerSize + extra;
}

/// A property's id: its number, and flags above it.
inline constexpr std::uint16_t propertyNumberMask = 0x3FFF;
/// The value is an index in the picture store.
inline constexpr std::uint16_t pictureIndexFlag = 0x4000;
/// A complex property, whose data follows the table; its value is the
/// data's size.
inline constexpr std::uint16_t complexPropertyFlag = 0x8000;

/// Shape property ids, with their flags.
enum PropertyId : std::uint16_t {
    // How much of the picture is cut off at each edge: signed 16.16 fractions
    // of its height or width (negative: a blank margin).
    CropFromTopProperty = 0x0100,
    CropFromBottomProperty = 0x0101,
    CropFromLeftProperty = 0x0102,
    CropFromRightProperty = 0x0103,
    PictureIdProperty = pictureIndexFlag | 0x0104, // an entry of the picture store, from 1
    // Pixels of this colour (0x00BBGGRR) are left out: the page shows through.
    PictureTransparentProperty = 0x0107,
    PictureContrastProperty = 0x0108,   // 16.16 fixed point; 0x10000 unchanged
    PictureBrightnessProperty = 0x0109, // signed; 0 unchanged, 32768 white
    FillTypeProperty = 0x0180,
    FillPictureProperty = pictureIndexFlag | 0x0186,
    GeometryRightProperty = 0x0142,
    GeometryBottomProperty = 0x0143,
    VerticesProperty = 0xC145,
    FillColorProperty = 0x0181,
    FillBackColorProperty = 0x0183, // a gradient's second colour
    // How a gradient's two colours are laid along it, a signed percentage:
    // 0 runs from the fill colour to the back colour, 100 the other way;
    // -50 puts the fill colour in the middle and the back colour at both
    // ends (as oiltank-poster's page background shows in Publisher).
    FillFocusProperty = 0x018C,
    // Where a gradient from a point starts: 16.16 fractions of the box's width
    // and height (all 0: the top-left corner, all 1: the bottom-right one).
    FillToLeftProperty = 0x018D,
    FillToTopProperty = 0x018E,
    FillToRightProperty = 0x018F,
    FillToBottomProperty = 0x0190,
    FillFlagsProperty = 0x01BF,
    LineColorProperty = 0x01C0,
    LineWidthProperty = 0x01CB,
    LineDashProperty = 0x01CE,
    LineFlagsProperty = 0x01FF,
    ShadowTypeProperty = 0x0200,
    ShadowColorProperty = 0x0201,
    ShadowOpacityProperty = 0x0204, // 16.16 fixed point
    ShadowOffsetXProperty = 0x0205,
    ShadowOffsetYProperty = 0x0206,
    ShadowFlagsProperty = 0x023F,
    // The room between a text box's edges and its text (EMU); absent, the
    // default text inset.
    TextInsetLeftProperty = 0x0081,
    TextInsetTopProperty = 0x0082,
    TextInsetRightProperty = 0x0083,
    TextInsetBottomProperty = 0x0084,
    // WordArt: its text (UTF-16LE, lines split by CR LF, ending in a 0),
    // its size (16.16 fixed points), its font family (UTF-16LE, ending in a
    // 0) and its flags (geometryTextBold ...).
    GeometryTextProperty = complexPropertyFlag | 0x00C0,
    GeometryTextSizeProperty = 0x00C3,
    GeometryTextFontProperty = complexPropertyFlag | 0x00C5,
    GeometryTextFlagsProperty = 0x00FF,
    // The shape's alternative text, in UTF-16 (Publisher's "Alt Text").
    DescriptionProperty = complexPropertyFlag | 0x0381,
    // How far text flowing around the shape keeps from each side (EMU).
    WrapDistanceLeftProperty = 0x0384,
    WrapDistanceTopProperty = 0x0385,
    WrapDistanceRightProperty = 0x0386,
    WrapDistanceBottomProperty = 0x0387,
};

/// Properties of the second (tertiary) table: the colour a picture is
/// recoloured with, its pixels' lightness kept (absent: as it is).
enum TertiaryPropertyId : std::uint16_t {
    PictureRecolorProperty = 0x011A,
};

/// The text inset a text box has, and the distance text keeps from a
/// shape, when the shape gives none (0.04 in).
inline constexpr std::uint32_t defaultTextInset = 36576;
inline constexpr std::uint32_t defaultWrapDistance = 36576;

/// A picture store entry (its instance the picture's type, a blip type)
/// holds the blip type twice, its 16-byte identifier (all zeros for an empty
/// slot), a 16-bit tag, the picture record's size, a count of references,
/// the offset of its picture record in the delay stream, and four bytes of
/// use and name.
inline constexpr std::size_t pictureEntryIdentifierOffset = 2;
inline constexpr std::size_t pictureEntryIdentifierSize = 16;
inline constexpr std::size_t pictureEntryDelayOffset = 28;
inline constexpr std::uint16_t pictureEntryTag = 0xFF;
inline constexpr std::uint8_t jpegBlipType = 5;
inline constexpr std::uint8_t pngBlipType = 6;

/// A shape record's instance: the shape's kind.
enum ShapeKindNumber : std::uint16_t {
    FreeformKind = 0,
    RectangleKind = 1,
    EllipseKind = 3,
    LineKind = 20,
    TextBoxKind = 202,
    /// WordArt: text drawn along a path, from plain text (each line
    /// stretched over the shape's width) to the last of the text-path kinds.
    PlainTextKind = 136,
    LastTextPathKind = 175,
};

/// Whether a shape of this kind is WordArt.
constexpr bool isTextPathKind(std::uint16_t kind)
{
    return kind >= PlainTextKind && kind <= LastTextPathKind;
}

/// A shape record's data: the shape's id, then these flags.
enum ShapeFlag : std::uint32_t {
    GroupFlag = 0x001,
    PatriarchFlag = 0x004,
    FlipHorizontalFlag = 0x040,
    FlipVerticalFlag = 0x080,
    HasAnchorFlag = 0x200,
    HasKindFlag = 0x800,
};

/// Fill and line flags: whether the shape is filled or outlined. "Use" bits
/// say that the matching value bit is set explicitly; without them a reader
/// falls back to Office's defaults (filled and outlined).
inline constexpr std::uint32_t fillFlagsNone = 0x00100000;
inline constexpr std::uint32_t fillFlagsFilled = 0x00100010;
inline constexpr std::uint32_t lineFlagsNone = 0x00080000;
inline constexpr std::uint32_t lineFlagsDrawn = 0x00080008;

/// The vertices property's data: the number of vertices, the number again
/// (the room kept), a vertex's size, then the vertices, each two signed
/// 32-bit coordinates.
inline constexpr std::uint16_t vertexSize = 8;

/// A shape's client anchor: its edges, from the centre of the page.
namespace anchor {
inline constexpr std::uint16_t left = 0x2001;
inline constexpr std::uint16_t top = 0x2002;
inline constexpr std::uint16_t right = 0x2003;
inline constexpr std::uint16_t bottom = 0x2004;
} // namespace anchor

/// Line dash styles: dashes four line widths long, gaps of three.
inline constexpr std::uint32_t dashLine = 6;

/// Fill types: a picture tiled at its own size; gradients from the fill
/// colour to the back colour along a line, from the box's edges toward a
/// point (the fill-to properties), and from the outline to the centre.
inline constexpr std::uint32_t textureFill = 2;
/// A picture stretched over the box.
inline constexpr std::uint32_t pictureFill = 3;
inline constexpr std::uint32_t linearGradientFill = 4;
inline constexpr std::uint32_t pointGradientFill = 5;
inline constexpr std::uint32_t shapeGradientFill = 6;
/// A gradient along a line, as linearGradientFill, turned with the box's
/// proportions.
inline constexpr std::uint32_t scaledGradientFill = 7;

/// Whether a fill type is one of the gradients.
constexpr bool isGradientFill(std::uint32_t type)
{
    return type == linearGradientFill || type == pointGradientFill || type == shapeGradientFill || type == scaledGradientFill;
}

/// Shadow flags: the shape has a shadow, with the bit that says it is set.
inline constexpr std::uint32_t shadowFlagsOn = 1u << 17 | 1u << 1;

/// A boolean of a flags property: its bit, and the bit 16 places above
/// that says it is set; a flag not said set takes its default.
constexpr bool flagOf(std::uint32_t flags, std::uint32_t bit, bool byDefault)
{
    return (flags & bit << 16) ? (flags & bit) != 0 : byDefault;
}
/// The bits of the fill, line and shadow flags and of the WordArt flags
/// (GeometryTextFlagsProperty) that flagOf reads.
inline constexpr std::uint32_t filledBit = 0x10;
inline constexpr std::uint32_t lineBit = 0x08;
inline constexpr std::uint32_t shadowBit = 0x02;
inline constexpr std::uint32_t geometryTextBoldBit = 0x20;
inline constexpr std::uint32_t geometryTextItalicBit = 0x10;

/// What a shape without the property has: filled white, outlined black
/// 0.75 pt wide (9525 EMU), and, shadowed, a grey shadow 2 pt (25400 EMU)
/// down and right.
inline constexpr std::uint32_t defaultFillColor = 0xFFFFFF;
inline constexpr std::uint32_t defaultLineColor = 0x000000;
inline constexpr std::uint32_t defaultLineWidth = 9525;
inline constexpr std::uint32_t defaultShadowColor = 0x808080;
inline constexpr std::int32_t defaultShadowOffset = 25400;
/// Shadow types and opacity: a copy offset from the shape, wholly opaque.
inline constexpr std::uint32_t offsetShadow = 0;
inline constexpr std::uint32_t opaqueShadow = 0x10000;

/// A shape record's data: the shape's id, then its flags.
inline constexpr std::size_t shapeRecordFlagsOffset = 4;
/// The flag of the shape that stands for its group (the first of a group
/// container, or of a drawing's top group).
inline constexpr std::uint32_t groupShapeFlag = 1u << 0;

/// A shape's client data: the sequence number of its Contents chunk.
inline constexpr std::uint16_t clientShapeSequenceNumber = 0x6801;

/// Tables' cell fills and border segments are plain rectangles of a drawing
/// of their own, without client data; the client anchor ties each to its
/// table and says what it paints (Publisher paints a border as a filled bar
/// of the shape's fill colour, as wide as the shape's line width).
namespace table {

/// The sequence number of the table's chunk.
inline constexpr std::uint16_t tableSequenceNumber = 0x6802;
/// What the shape paints (absent: a cell's fill).
inline constexpr std::uint16_t segmentKind = 0x2001;
inline constexpr std::uint32_t horizontalBorder = 1;
inline constexpr std::uint32_t verticalBorder = 2;
/// A fill's cell: its index in the table's cells list (absent: 0).
inline constexpr std::uint16_t cellIndex = 0x2003;
/// A border's ends, as grid lines counted from 0 at the table's top and left
/// edges (absent: 0).
inline constexpr std::uint16_t startRowLine = 0x2004;
inline constexpr std::uint16_t startColumnLine = 0x2005;
inline constexpr std::uint16_t endRowLine = 0x2006;
inline constexpr std::uint16_t endColumnLine = 0x2007;

} // namespace table

} // namespace zentrope::pubformat::escher
