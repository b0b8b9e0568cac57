// Marking libmspub's calls with the shapes they draw.
#include "render/joining/shape_keys.h"

#include "render/model/property_reading.h"

namespace zentrope::render {
namespace {

// The key property of a call, when it has it.
std::optional<std::uint32_t> keyOf(const DrawingCall& call, const char* name)
{
    // An absent property gives no key. A present one is read as a number, with 0 as the default,
    // and cast to 32 bits.
    if (!call.properties[name])
        return std::nullopt;
    return static_cast<std::uint32_t>(numberValue(call.properties, name, 0));
}

void insertKeys(DrawingCall& call, const DrawnShape& shape)
{
    // The shape key is always set. The story key and chain index are set only for shapes that show
    // a story.
    call.properties.insert(shapeKeyProperty, static_cast<int>(shape.sequenceNumber));
    if (!shape.storyId)
        return;
    call.properties.insert(storyKeyProperty, static_cast<int>(*shape.storyId));
    call.properties.insert(chainIndexProperty, static_cast<int>(shape.chainIndex));
}

// Marks the page's calls of one kind with shapes, when they are as many.
template <typename IsKeyed> bool keyCalls(std::vector<DrawingCall>& calls, const std::vector<DrawnShape>& shapes, IsKeyed isKeyed)
{
    // Pointers to the page's calls of the kind are collected in drawing order, so the nth call
    // gets the nth shape. If the counts differ, no call is touched, so a kind is keyed either
    // whole or not at all.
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
    // Only bitmap fills set to stretch are keyed. Tiled bitmaps are not.
    return call.kind == DrawingCallKind::SetStyle && textValue(call.properties, "draw:fill") == QLatin1String("bitmap")
        && textValue(call.properties, "style:repeat") == QLatin1String("stretch");
}

bool fillsWithGradient(const DrawingCall& call)
{
    return call.kind == DrawingCallKind::SetStyle && textValue(call.properties, "draw:fill") == QLatin1String("gradient");
}

std::vector<std::size_t> keyDrawingCalls(SpooledDocument& document, const std::vector<DrawnPage>& order)
{
    std::vector<std::size_t> unmarked;
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        // If the page counts differ, every page is listed and no page is keyed.
        if (document.pageCount() != order.size()) {
            unmarked.push_back(index);
            continue;
        }
        std::vector<DrawingCall>& calls = document.callsOfPage(index);
        // The kinds are matched one by one. A page keeps its text keys even when its pictures or
        // gradients fail to match.
        const bool texts = keyCalls(calls, order[index].textShapes, startsTextOrTable);
        const auto& pictureShapes = order[index].pictureShapes;
        // A page with no picture list (nullopt) counts as matched and keys no picture. The
        // gradient list below works the same way.
        const bool pictures = !pictureShapes || keyCalls(calls, *pictureShapes, stretchesPicture);
        const auto& gradientShapes = order[index].gradientShapes;
        const bool gradients = !gradientShapes || keyCalls(calls, *gradientShapes, fillsWithGradient);
        if (!texts || !pictures || !gradients)
            unmarked.push_back(index);
    }
    return unmarked;
}

std::optional<std::uint32_t> shapeKeyOf(const DrawingCall& call)
{
    return keyOf(call, shapeKeyProperty);
}

std::optional<std::uint32_t> storyKeyOf(const DrawingCall& call)
{
    return keyOf(call, storyKeyProperty);
}

} // namespace zentrope::render
