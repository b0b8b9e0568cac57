// The Contents stream of a Publisher document in the 2003-and-later layout:
// one source for the writer and the readers.
//
// The stream is a mark, the offset of a trailer, chunks, and the trailer.
// Every chunk and the trailer are a 32-bit length counting its own four bytes,
// then records. A record is an id byte, a type byte, and data whose size the
// type fixes or, for a container, a 32-bit length counting its own four bytes
// followed by nested records. All numbers are little-endian. The trailer holds
// two placeholder records and the directory: one entry per sequence number,
// a placeholder or a container giving the chunk's type and offset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrope::pubformat {

/// The stream's name in the document's compound file.
inline constexpr const char* contentsStreamName = "Contents";

/// The first four bytes of a Contents stream in this layout.
inline constexpr unsigned char contentsMark[] = {0xE8, 0xAC, 0x2C, 0x00};

/// Where the layout's version (16 bits) is kept, after the mark and a 16-bit
/// spare.
inline constexpr std::size_t layoutVersionPosition = 6;
/// The version of the older layout, whose documents Publisher sets with
/// every face's lines as tall as its horizontal header says, whatever its
/// OS/2 table (the Publisher pairs' documents of this version show it for
/// Times New Roman and Verdana; those of later versions set them by the
/// typographic values).
inline constexpr std::uint16_t headerLinesLayoutVersion = 0x0106;

/// Where the trailer's offset (32 bits) is kept.
inline constexpr std::size_t trailerOffsetPosition = 0x1A;

/// Where the first chunk begins.
inline constexpr std::size_t firstChunkPosition = 0x20;

/// The size of a chunk's, a trailer's or a container's length field.
inline constexpr std::size_t lengthFieldSize = 4;

/// The size of a record's id and type bytes.
inline constexpr std::size_t recordHeaderSize = 2;

/// Sizes, positions and lengths in the Contents stream are in EMUs.
inline constexpr double emuPerInch = 914400.0;

/// Record types; the type fixes the size of the record's data.
enum RecordType : unsigned char {
    U16Record = 0x10,
    U32Record = 0x20,
    QuillU32Record = 0x22, // as 0x20; the story frames' and tokens' numbers
    ShapeListEntry = 0x68, // a shape's sequence number in a list of shapes
    ShapeSequenceNumber = 0x70,
    EmptyRecord = 0x78, // no data; a placeholder
    GeneralContainer = 0x88,
    Directory = 0x90,
    ListContainer = 0xA0,
    StringContainer = 0xC0,
};

/// The size of a record's data by its type, as libmspub reads it; -1 for a
/// container, whose data starts with its length. Types libmspub does not know
/// (Publisher writes some, such as 0x00) have no data.
constexpr int dataSizeOfType(unsigned char type)
{
    switch (type) {
    case 0x07:
    case 0x10:
    case 0x12:
    case 0x18:
    case 0x1A:
        return 2;
    case 0x20:
    case 0x22:
    case 0x58:
    case 0x68:
    case 0x70:
    case 0xB8:
        return 4;
    case 0x28:
        return 8;
    case 0x38:
        return 16;
    case 0x48:
        return 24;
    case 0x80:
    case 0x82:
    case 0x88:
    case 0x8A:
    case 0x90:
    case 0x98:
    case 0xA0:
    case 0xC0:
        return -1;
    default:
        return 0;
    }
}

/// Chunk types, as the directory gives them.
enum ChunkType : std::uint32_t {
    ShapeChunk = 0x01,
    TableChunk = 0x10,
    AlternativeShapeChunk = 0x20,
    GroupChunk = 0x30,
    LogoChunk = 0x31,
    PageChunk = 0x43,
    DocumentChunk = 0x44,
    CellsChunk = 0x63,
    /// Every story of the document: its id and the id of its frames in the
    /// Quill stream's story-frame chunk (pubformat/quill.h).
    StoriesChunk = 0x65,
    PaletteChunk = 0x5C,
    /// The objects anchored in the text: which story holds each and which
    /// shape it is.
    InlineObjectChunk = 0x70,
    PrintSetupChunk = 0x8F,
    /// The fonts the document embeds.
    FontChunk = 0x6C,
};

/// Record ids, each meaningful within its enclosing record.
namespace id {

// The trailer: two placeholders and the directory, whose entries (one per
// sequence number) are placeholders or containers.
inline constexpr unsigned char trailerPlaceholder = 0x00;
inline constexpr unsigned char trailerDirectory = 0x00;
inline constexpr unsigned char directoryEntry = 0x00;

// A directory entry.
inline constexpr unsigned char entryChunkType = 0x02;
inline constexpr unsigned char entryChunkOffset = 0x04;

// The document chunk: the page size container and the page list.
inline constexpr unsigned char documentSize = 0x12;
inline constexpr unsigned char documentWidth = 0x01;
inline constexpr unsigned char documentHeight = 0x02;
inline constexpr unsigned char documentPageList = 0x02;
inline constexpr unsigned char pageListEntry = 0x00;

// A page chunk: the list of its shapes, its master page's name (a master
// page's own name; an ordinary page's is empty), the master page it uses and
// the shape that fills its background.
inline constexpr unsigned char pageShapes = 0x02;
inline constexpr unsigned char pageShapeEntry = 0x00;
inline constexpr unsigned char pageMasterName = 0x0E;
inline constexpr unsigned char pageAppliedMaster = 0x0D;
inline constexpr unsigned char pageBackgroundShape = 0x0A;

// A shape chunk.
inline constexpr unsigned char shapeStory = 0x27;
// Where the shape stands among the boxes its story flows through, counted
// from 0; absent on the first box and on a box that holds its story alone.
inline constexpr unsigned char shapeChainIndex = 0x28;
inline constexpr unsigned char shapeWidth = 0xAA;
inline constexpr unsigned char shapeHeight = 0xAB;
// The shapes laid over a text box, each an entry holding the shape's
// sequence number; its text flows around those that have a wrap style.
inline constexpr unsigned char shapeWrapAround = 0x47;
inline constexpr unsigned char wrapAroundEntry = 0x00;
// How text flows around the shape; absent (as on text boxes and tables),
// it does not. Only the square style (around the shape's rectangle) is seen.
inline constexpr unsigned char shapeWrapStyle = 0x34;
inline constexpr std::uint32_t squareWrap = 0;

// An inline-object chunk: a count and a list of containers, one per object,
// in the order the objects' U+FFFC characters stand in their stories.
inline constexpr unsigned char inlineObjectCount = 0x01;
inline constexpr unsigned char inlineObjectList = 0x02;
inline constexpr unsigned char inlineObjectEntry = 0x00;
inline constexpr unsigned char inlineObjectId = 0x01;
inline constexpr unsigned char inlineObjectStory = 0x02;
inline constexpr unsigned char inlineObjectShape = 0x03;

// A stories chunk: the list of stories, each a container of the story's id
// (what its text box's shape names) and the id its entry has in the Quill
// stream's story-frame chunk.
inline constexpr unsigned char storyList = 0x02;
inline constexpr unsigned char storyListEntry = 0x00;
inline constexpr unsigned char storyEntryId = 0x01;
inline constexpr unsigned char storyEntryFramesId = 0x07;

// A table chunk: its size, its cells chunk and the container of its column
// widths then row heights, each a container of an offset and a size.
inline constexpr unsigned char tableRowCount = 0x66;
inline constexpr unsigned char tableColumnCount = 0x67;
inline constexpr unsigned char tableCells = 0x6B;
inline constexpr unsigned char tableTrackSizes = 0x6D;
inline constexpr unsigned char trackEntry = 0x00;
inline constexpr unsigned char trackOffset = 0x01;
inline constexpr unsigned char trackSize = 0x02;

// A cells chunk: the number of cells and the list of cells, each giving its
// first and last row and column, and its margins (EMU; a cell that gives
// some margins leaves the others at 0).
inline constexpr unsigned char cellCount = 0x01;
inline constexpr unsigned char cellList = 0x02;
inline constexpr unsigned char cellEntry = 0x00;
inline constexpr unsigned char cellFirstRow = 0x01;
inline constexpr unsigned char cellLastRow = 0x02;
inline constexpr unsigned char cellFirstColumn = 0x03;
inline constexpr unsigned char cellLastColumn = 0x04;
inline constexpr unsigned char cellMarginLeft = 0x0A;
inline constexpr unsigned char cellMarginRight = 0x0B;
inline constexpr unsigned char cellMarginTop = 0x0C;
inline constexpr unsigned char cellMarginBottom = 0x0D;

// A palette chunk: a list of colours, each a container whose record gives
// the colour (an empty record stands for black).
inline constexpr unsigned char paletteColor = 0x01;

// The print setup chunk: the sheet the pages are printed on, as turned for
// printing (EMU).
inline constexpr unsigned char sheetWidth = 0x0B;
inline constexpr unsigned char sheetHeight = 0x0C;

// The font chunk: a list of fonts, each a container of the font's name
// (UTF-16LE, ending in a 0) and its EOT file (a container: its length, then
// the file).
inline constexpr unsigned char fontList = 0x02;
inline constexpr unsigned char fontListEntry = 0x00;
inline constexpr unsigned char fontName = 0x04;
inline constexpr unsigned char fontFile = 0x0C;

} // namespace id

/// Colours are 0x00BBGGRR, or 0x08nnnnnn for the colour of index n in the
/// document's palette.
constexpr std::uint32_t rgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return red | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}
constexpr std::uint8_t redOf(std::uint32_t color)
{
    return color & 0xFF;
}
constexpr std::uint8_t greenOf(std::uint32_t color)
{
    return color >> 8 & 0xFF;
}
constexpr std::uint8_t blueOf(std::uint32_t color)
{
    return color >> 16 & 0xFF;
}
constexpr bool isPaletteReference(std::uint32_t color)
{
    return color >> 24 == 0x08;
}
constexpr std::uint32_t paletteIndexOf(std::uint32_t color)
{
    return color & 0xFFFFFF;
}

/// Sequence numbers libmspub takes for internal pages and never draws.
constexpr bool isReservedPage(std::uint32_t sequenceNumber)
{
    return sequenceNumber == 0x10d || sequenceNumber == 0x110 || sequenceNumber == 0x113 || sequenceNumber == 0x117;
}

} // namespace zentrope::pubformat
