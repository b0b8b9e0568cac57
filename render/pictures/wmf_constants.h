// The Windows metafile and GDI numbers the WMF player understands, by the
// names Windows gives them: record functions, text alignment, raster
// operations, pen and brush styles and the background and fill modes.
#pragma once

#include <cstdint>

namespace zentrope::render::wmf {

/// The header of a placeable metafile begins with this key.
inline constexpr std::uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
/// Bytes of the placeable header, before the metafile header.
inline constexpr int PLACEABLE_HEADER_BYTES = 22;
/// Words of the metafile header.
inline constexpr int METAFILE_HEADER_WORDS = 9;
/// Words before a record's parameters: its size (two words) and function.
inline constexpr int RECORD_HEADER_WORDS = 3;

/// Record functions (META_...).
enum RecordFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

/// Text alignment (SetTextAlign): the horizontal bits and the vertical bits.
inline constexpr std::uint16_t TA_LEFT = 0x0000;
inline constexpr std::uint16_t TA_RIGHT = 0x0002;
inline constexpr std::uint16_t TA_CENTER = 0x0006;
inline constexpr std::uint16_t TA_HORIZONTAL_MASK = 0x0006;
inline constexpr std::uint16_t TA_TOP = 0x0000;
inline constexpr std::uint16_t TA_BOTTOM = 0x0008;
inline constexpr std::uint16_t TA_BASELINE = 0x0018;
inline constexpr std::uint16_t TA_VERTICAL_MASK = 0x0018;

/// ExtTextOut options.
inline constexpr std::uint16_t ETO_OPAQUE = 0x0002;
inline constexpr std::uint16_t ETO_CLIPPED = 0x0004;

/// Ternary raster operations of the bitmap records.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;

/// Background modes (SetBkMode).
inline constexpr std::uint16_t TRANSPARENT = 1;
inline constexpr std::uint16_t OPAQUE = 2;

/// Polygon fill modes (SetPolyFillMode).
inline constexpr std::uint16_t ALTERNATE = 1;
inline constexpr std::uint16_t WINDING = 2;

/// Pen styles: the line style in the low bits, end caps and joins above.
inline constexpr std::uint16_t PS_SOLID = 0;
inline constexpr std::uint16_t PS_NULL = 5;
inline constexpr std::uint16_t PS_STYLE_MASK = 0x000F;
inline constexpr std::uint16_t PS_ENDCAP_SQUARE = 0x0100;
inline constexpr std::uint16_t PS_ENDCAP_FLAT = 0x0200;
inline constexpr std::uint16_t PS_ENDCAP_MASK = 0x0F00;
inline constexpr std::uint16_t PS_JOIN_BEVEL = 0x1000;
inline constexpr std::uint16_t PS_JOIN_MITER = 0x2000;
inline constexpr std::uint16_t PS_JOIN_MASK = 0xF000;

/// Brush styles.
inline constexpr std::uint16_t BS_SOLID = 0;
inline constexpr std::uint16_t BS_NULL = 1;
inline constexpr std::uint16_t BS_HATCHED = 2;

/// Font weights from which a face is bold.
inline constexpr int FW_SEMIBOLD = 600;

} // namespace zentrope::render::wmf
