// Reading the WordArt shapes of the Escher stream.
#include "render/readers/word_art.h"

#include "render/readers/palette.h"

#include "pubformat/byte_cursor.h"
#include "pubformat/escher.h"

#include <algorithm>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// Line widths and shadow offsets are stored in EMUs, and dividing by 12700 gives points (914400
// EMUs per inch over 72 points per inch), so a stored width of 25400 becomes 2 points.
constexpr double emuPerPoint = 12700;
// The shadow opacity is divided by this to give a fraction of full opacity, so a stored 32768
// becomes 0.5 and 65536 becomes 1.
constexpr double fixedPointOne = 65536;

// Collects 16-bit units until the cursor has no more to give or a 0 unit ends the text; the 0
// itself is not kept.
std::u16string utf16Of(const Bytes& data)
{
    std::u16string text;
    pubformat::ByteCursor cursor(data);
    while (const auto unit = cursor.readU16()) {
        if (*unit == 0)
            break;
        text.push_back(static_cast<char16_t>(*unit));
    }
    return text;
}

// A missing property reads as byDefault, so absent flags read as 0 and absent colours and widths
// take the format's defaults.
std::uint32_t propertyOr(const EscherShape& shape, std::uint16_t id, std::uint32_t byDefault)
{
    return shape.property(id).value_or(byDefault);
}

std::optional<WordArtStroke> lineOf(const EscherShape& shape, const std::vector<std::uint32_t>& palette)
{
    // The outline uses true as flagOf's fallback while the shadow below uses false, so the two are
    // treated differently when nothing says otherwise.
    if (!escher::flagOf(propertyOr(shape, escher::LineFlagsProperty, 0), escher::lineBit, true))
        return std::nullopt;
    return WordArtStroke{colorName(propertyOr(shape, escher::LineColorProperty, escher::defaultLineColor), palette),
                         propertyOr(shape, escher::LineWidthProperty, escher::defaultLineWidth) / emuPerPoint};
}

// The colour, opacity and both offsets each fall back to their own default, so a shadow that is
// switched on but gives no further values still gets a full WordArtShadow.
std::optional<WordArtShadow> shadowOf(const EscherShape& shape, const std::vector<std::uint32_t>& palette)
{
    if (!escher::flagOf(propertyOr(shape, escher::ShadowFlagsProperty, 0), escher::shadowBit, false))
        return std::nullopt;
    const auto offset = [&](std::uint16_t id) {
        const auto value = shape.property(id);
        // The offsets are signed, so the value is cast to int32 first: a stored 0xFFFFD8F0 is read
        // as -10000 EMUs, about -0.79 points, which moves the shadow left or up.
        return (value ? static_cast<std::int32_t>(*value) : escher::defaultShadowOffset) / emuPerPoint;
    };
    return WordArtShadow{colorName(propertyOr(shape, escher::ShadowColorProperty, escher::defaultShadowColor), palette),
                         propertyOr(shape, escher::ShadowOpacityProperty, escher::opaqueShadow) / fixedPointOne,
                         offset(escher::ShadowOffsetXProperty), offset(escher::ShadowOffsetYProperty)};
}

std::optional<WordArt> wordArtOf(const EscherShape& shape, const std::vector<std::uint32_t>& palette)
{
    const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
    const Bytes* text = shape.complexProperty(escher::GeometryTextProperty);
    // A shape becomes WordArt only if it has all four: a text-path kind, a client sequence number,
    // a placement and a geometry text.
    if (!escher::isTextPathKind(shape.kind) || number == shape.clientData.end() || !shape.placement || !text)
        return std::nullopt;
    WordArt art;
    art.sequenceNumber = number->second;
    art.kind = shape.kind;
    art.placement = *shape.placement;
    art.lines = wordArtLinesOf(*text);
    // A text of nothing or of one break gives lines that are all empty (for example "\r\n" gives
    // one empty line), and such a shape is dropped.
    if (std::all_of(art.lines.begin(), art.lines.end(), [](const std::u16string& line) { return line.empty(); }))
        return std::nullopt;
    if (const Bytes* font = shape.complexProperty(escher::GeometryTextFontProperty))
        art.fontFamily = utf16Of(*font);
    const std::uint32_t flags = propertyOr(shape, escher::GeometryTextFlagsProperty, 0);
    art.bold = escher::flagOf(flags, escher::geometryTextBoldBit, false);
    art.italic = escher::flagOf(flags, escher::geometryTextItalicBit, false);
    // The fill is kept unless the fill flags turn it off, so fillColor stays empty only for shapes
    // that ask for no fill.
    if (escher::flagOf(propertyOr(shape, escher::FillFlagsProperty, 0), escher::filledBit, true))
        art.fillColor = colorName(propertyOr(shape, escher::FillColorProperty, escher::defaultFillColor), palette);
    art.line = lineOf(shape, palette);
    art.shadow = shadowOf(shape, palette);
    return art;
}

} // namespace

// Starts with one empty line and opens a new one at each break, so the text "Coolant\r\n\r\n"
// gives "Coolant", "", ""; dropping the empty last line then leaves "Coolant" and "", which is two
// lines.
std::vector<std::u16string> wordArtLinesOf(const Bytes& text)
{
    const std::u16string whole = utf16Of(text);
    std::vector<std::u16string> lines(1);
    for (std::size_t index = 0; index < whole.size(); ++index) {
        const char16_t unit = whole[index];
        if (unit == u'\r' || unit == u'\n') {
            // A CR followed by LF is one break: the LF is skipped so that it does not open a
            // second line.
            if (unit == u'\r' && index + 1 < whole.size() && whole[index + 1] == u'\n')
                ++index;
            lines.emplace_back();
        } else {
            lines.back().push_back(unit);
        }
    }
    // Only the one empty line left by the closing break is removed; an empty text gives no lines
    // at all.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// Shapes are checked one at a time in the order readEscherShapes returns them, and those that
// wordArtOf turns down are skipped.
std::vector<WordArt> readWordArt(const Bytes& escherStream, const std::vector<std::uint32_t>& palette)
{
    std::vector<WordArt> found;
    for (const EscherShape& shape : readEscherShapes(escherStream))
        if (auto art = wordArtOf(shape, palette))
            found.push_back(std::move(*art));
    return found;
}

} // namespace zentrope::render
