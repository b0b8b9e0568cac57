// Marking the style calls that stretch a cropped picture over a shape, the
// picture known by the data the call carries.
#include "render/joining/add_picture_crops.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zentrope::render {
namespace {

// What a style call fills with: its picture's last bytes and size, read
// from the base64 text without decoding all of it.
struct DrawnPicture {
    std::string tail;
    std::size_t size = 0;
};

DrawnPicture drawnPicture(const librevenge::RVNGPropertyList& style)
{
    const librevenge::RVNGProperty* image = style["draw:fill-image"];
    if (!image)
        return {};
    const librevenge::RVNGString text = image->getStr();
    const char* characters = text.cstr();
    std::size_t digits = 0, padding = 0;
    std::string tail; // the last base64 characters, whitespace left out, in reverse
    for (std::size_t index = std::strlen(characters); index > 0; --index) {
        const char character = characters[index - 1];
        if (std::strchr(" \t\r\n", character))
            continue;
        ++digits;
        padding += character == '=';
        if (tail.size() < 4 * ((pictureTailSize + 2) / 3 + 1))
            tail.push_back(character);
    }
    std::reverse(tail.begin(), tail.end());
    const librevenge::RVNGBinaryData data(tail.c_str());
    const std::size_t size = std::min<std::size_t>(data.size(), pictureTailSize);
    const auto* bytes = reinterpret_cast<const char*>(data.getDataBuffer());
    return {size == 0 ? std::string() : std::string(bytes + data.size() - size, size), digits / 4 * 3 - std::min<std::size_t>(padding, 2)};
}

std::string textOf(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? property->getStr().cstr() : "";
}

// Whether drawn is the picture of key; candidate picks the tail compared.
bool isPicture(const PictureKey& key, const DrawnPicture& drawn, std::size_t candidate)
{
    if (key.metafileSize != 0)
        return candidate == 0 && drawn.size == key.metafileSize;
    const std::string& tail = key.tails[candidate];
    const std::size_t size = std::min(tail.size(), drawn.tail.size());
    return size >= shortestPictureTail && tail.compare(tail.size() - size, size, drawn.tail, drawn.tail.size() - size, size) == 0;
}

} // namespace

void addPictureCrops(const std::map<PictureKey, std::vector<Crop>>& cropsByPicture, SpooledDocument& document)
{
    if (cropsByPicture.empty())
        return;
    std::map<PictureKey, std::size_t> usesByPicture;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            librevenge::RVNGPropertyList& style = call.properties;
            if (call.kind != DrawingCallKind::SetStyle || textOf(style, "draw:fill") != "bitmap"
                || textOf(style, "style:repeat") != "stretch")
                continue;
            const DrawnPicture drawn = drawnPicture(style);
            // The copy libmspub makes first, the record's own end after it.
            auto found = cropsByPicture.end();
            for (std::size_t candidate = 0; candidate < 2 && found == cropsByPicture.end(); ++candidate)
                found = std::find_if(cropsByPicture.begin(), cropsByPicture.end(),
                                     [&](const auto& entry) { return isPicture(entry.first, drawn, candidate); });
            if (found == cropsByPicture.end())
                continue;
            const std::vector<Crop>& crops = found->second;
            const bool allAlike = std::all_of(crops.begin(), crops.end(), [&](const Crop& crop) { return crop == crops.front(); });
            std::size_t& uses = usesByPicture[found->first];
            const Crop& crop = allAlike ? crops.front() : crops[std::min(uses, crops.size() - 1)];
            ++uses;
            style.insert(cropLeftProperty, crop.left);
            style.insert(cropTopProperty, crop.top);
            style.insert(cropRightProperty, crop.right);
            style.insert(cropBottomProperty, crop.bottom);
        }
    }
}

} // namespace zentrope::render
