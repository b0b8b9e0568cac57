// Story text and text-box settings: the characters with a meaning of their
// own in a story, and the drawing properties of a text box that libmspub
// reads. One source for the writer and the painter.
#pragma once

#include <cstdint>

namespace zentrope::pubformat {

/// Stands for the number of the page the text is printed on.
inline constexpr char16_t pageNumberField = 0x05;

/// An optional hyphen: shown only where a line breaks at it.
inline constexpr char16_t optionalHyphen = 0x1F;

/// Paragraph and line ends, which libmspub passes on as calls of their own
/// rather than characters.
constexpr bool isLineEnd(char16_t character)
{
    return character == u'\r' || character == u'\n' || character == u'\v' || character == u'\u2028' || character == u'\u2029';
}

/// Text-box properties in a shape's tertiary property table
/// (escher::TertiaryPropertiesRecord): the number of columns and the gap
/// between them (EMU).
inline constexpr std::uint16_t columnCountProperty = 0x008C;
inline constexpr std::uint16_t columnGapProperty = 0x008D;

} // namespace zentrope::pubformat
