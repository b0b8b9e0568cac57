// Marking the style calls that stretch a picture over a shape with the
// shape's alternative text.
#include "render/joining/add_alternative_texts.h"

#include "render/joining/shape_keys.h"

#include <QString>

namespace zentrope::render {

void addAlternativeTexts(const std::map<std::uint32_t, std::u16string>& texts, SpooledDocument& document)
{
    if (texts.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex)
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            const auto shape = stretchesPicture(call) ? shapeKeyOf(call) : std::nullopt;
            const auto text = shape ? texts.find(*shape) : texts.end();
            if (text == texts.end())
                continue;
            // As a string property: librevenge would read a text of digits as
            // a number.
            call.properties.insert(
                alternativeTextProperty,
                librevenge::RVNGPropertyFactory::newStringProp(QString::fromStdU16String(text->second).toUtf8().constData()));
        }
}

} // namespace zentrope::render
