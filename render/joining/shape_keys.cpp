// Marking libmspub's calls with the shapes they draw.
#include "render/joining/shape_keys.h"

#include <cstring>

namespace zentrope::render {
namespace {

bool textIs(const librevenge::RVNGPropertyList& properties, const char* name, const char* value)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property && std::strcmp(property->getStr().cstr(), value) == 0;
}

std::optional<int> intOf(const DrawingCall& call, const char* name)
{
    const librevenge::RVNGProperty* property = call.properties[name];
    return property ? std::optional(property->getInt()) : std::nullopt;
}

void insertKeys(DrawingCall& call, const DrawnShape& shape)
{
    call.properties.insert(shapeKeyProperty, static_cast<int>(shape.sequenceNumber));
    if (shape.storyId)
        call.properties.insert(storyKeyProperty, static_cast<int>(*shape.storyId));
}

// Marks the page's calls of one kind with shapes, when they are as many.
template <typename IsKeyed> bool keyCalls(std::vector<DrawingCall>& calls, const std::vector<DrawnShape>& shapes, IsKeyed isKeyed)
{
    std::vector<DrawingCall*> keyed;
    for (DrawingCall& call : calls)
        if (isKeyed(call))
            keyed.push_back(&call);
    if (keyed.size() != shapes.size())
        return false;
    for (std::size_t index = 0; index < keyed.size(); ++index)
        insertKeys(*keyed[index], shapes[index]);
    return true;
}

} // namespace

bool startsTextOrTable(const DrawingCall& call)
{
    return call.kind == DrawingCallKind::StartTextObject || call.kind == DrawingCallKind::StartTableObject;
}

bool stretchesPicture(const DrawingCall& call)
{
    return call.kind == DrawingCallKind::SetStyle && textIs(call.properties, "draw:fill", "bitmap")
        && textIs(call.properties, "style:repeat", "stretch");
}

std::vector<std::size_t> keyDrawingCalls(SpooledDocument& document, const std::vector<DrawnPage>& order)
{
    std::vector<std::size_t> unmarked;
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        if (document.pageCount() != order.size()) {
            unmarked.push_back(index);
            continue;
        }
        std::vector<DrawingCall>& calls = document.callsOfPage(index);
        const bool texts = keyCalls(calls, order[index].textShapes, startsTextOrTable);
        const auto& pictureShapes = order[index].pictureShapes;
        const bool pictures = !pictureShapes || keyCalls(calls, *pictureShapes, stretchesPicture);
        if (!texts || !pictures)
            unmarked.push_back(index);
    }
    return unmarked;
}

std::optional<std::uint32_t> shapeKeyOf(const DrawingCall& call)
{
    const auto value = intOf(call, shapeKeyProperty);
    return value ? std::optional(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

std::optional<std::uint32_t> storyKeyOf(const DrawingCall& call)
{
    const auto value = intOf(call, storyKeyProperty);
    return value ? std::optional(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

} // namespace zentrope::render
