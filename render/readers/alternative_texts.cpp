// Reading each shape's alternative text from the Escher stream.
#include "render/readers/alternative_texts.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/byte_cursor.h"
#include "pubformat/escher.h"

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// The property's UTF-16 text, up to its terminating zero.
std::u16string textOf(const Bytes& data)
{
    // Reads until a zero unit, or until readU16 gives nothing; a property with no zero unit
    // therefore yields all of its whole units.
    std::u16string text;
    pubformat::ByteCursor cursor(data);
    while (const auto unit = cursor.readU16()) {
        if (*unit == 0)
            break;
        text.push_back(static_cast<char16_t>(*unit));
    }
    return text;
}

} // namespace

// Reads every Escher shape and keeps the description property's text, keyed by the shape's client
// sequence number.
std::map<std::uint32_t, std::u16string> readAlternativeTexts(const Bytes& escherStream)
{
    std::map<std::uint32_t, std::u16string> texts;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
        const Bytes* description = shape.complexProperty(escher::DescriptionProperty);
        // A shape lacking either the sequence number or a description property gives no entry.
        if (number == shape.clientData.end() || !description)
            continue;
        // An empty text, such as a description whose first unit is zero, adds nothing. Because
        // emplace never replaces an entry, the first shape with a given number keeps its text.
        if (std::u16string text = textOf(*description); !text.empty())
            texts.emplace(number->second, std::move(text));
    }
    return texts;
}

} // namespace zentrope::render
