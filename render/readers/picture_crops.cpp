// Finding each cropped picture's data and marking the style calls that
// stretch it over a shape.
#include "render/readers/picture_crops.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

struct Crop {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const Crop&) const = default;
};

// The picture's last bytes tell pictures apart; fewer would be a weak key.
constexpr std::size_t tailSize = 64;
constexpr std::size_t shortestTail = 16;

double fraction(const EscherShape& shape, std::uint16_t id)
{
    return static_cast<std::int32_t>(shape.property(id).value_or(0)) / 65536.0;
}

// What tells a picture apart in libmspub's calls: a raster picture's last
// bytes, a metafile's size (libmspub hands metafiles over uncompressed).
struct PictureKey {
    // The end of the copy libmspub makes: it takes the record's length from
    // where the picture begins, so that its copy runs on past the record's
    // end by the picture's offset (within the stream). Then the end of the
    // record, for a copy that ends there.
    std::vector<std::string> tails;
    std::size_t metafileSize = 0;

    auto operator<=>(const PictureKey&) const = default;
};

std::optional<PictureKey> pictureKey(const Bytes& delay, std::uint32_t offset)
{
    if (offset > delay.size() || delay.size() - offset < escher::recordHeaderSize)
        return std::nullopt;
    const std::uint16_t versionAndInstance = static_cast<std::uint16_t>(delay[offset] | delay[offset + 1] << 8);
    const std::uint16_t type = static_cast<std::uint16_t>(delay[offset + 2] | delay[offset + 3] << 8);
    const auto instance = static_cast<std::uint16_t>(versionAndInstance >> 4);
    const std::uint32_t length = u32At(delay, offset + 4);
    const std::size_t begin = offset + escher::recordHeaderSize;
    if (length > delay.size() - begin)
        return std::nullopt;
    if (const auto sizeOffset = escher::metafileSizeOffset(type, instance)) {
        if (length < *sizeOffset + 4)
            return std::nullopt;
        return PictureKey{{}, u32At(delay, begin + *sizeOffset)};
    }
    const auto pictureOffset = escher::rasterPictureOffset(type, instance);
    if (!pictureOffset || length <= *pictureOffset)
        return std::nullopt;
    auto tailBefore = [&](std::size_t end) {
        const std::size_t start = std::max(begin + *pictureOffset, end - std::min<std::size_t>(end, tailSize));
        return std::string(delay.begin() + static_cast<std::ptrdiff_t>(start), delay.begin() + static_cast<std::ptrdiff_t>(end));
    };
    return PictureKey{{tailBefore(std::min<std::size_t>(delay.size(), begin + *pictureOffset + length)), tailBefore(begin + length)}, 0};
}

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
        if (tail.size() < 4 * ((tailSize + 2) / 3 + 1))
            tail.push_back(character);
    }
    std::reverse(tail.begin(), tail.end());
    const librevenge::RVNGBinaryData data(tail.c_str());
    const std::size_t size = std::min<std::size_t>(data.size(), tailSize);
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
    return size >= shortestTail && tail.compare(tail.size() - size, size, drawn.tail, drawn.tail.size() - size, size) == 0;
}

} // namespace

void addPictureCrops(const Bytes& escherStream, const Bytes& delay, SpooledDocument& document)
{
    const std::vector<std::optional<std::uint32_t>> store = readPictureStore(escherStream);
    // Each picture's crops, one per shape that shows it, in stream order,
    // under the picture's last bytes.
    std::map<PictureKey, std::vector<Crop>> cropsByPicture;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        const auto picture = shape.property(escher::PictureIdProperty);
        if (!picture || *picture == 0 || *picture > store.size() || !store[*picture - 1])
            continue;
        if (const auto key = pictureKey(delay, *store[*picture - 1]))
            cropsByPicture[*key].push_back(Crop{fraction(shape, escher::CropFromLeftProperty), fraction(shape, escher::CropFromTopProperty),
                                                fraction(shape, escher::CropFromRightProperty),
                                                fraction(shape, escher::CropFromBottomProperty)});
    }
    std::erase_if(cropsByPicture, [](const auto& entry) {
        return std::all_of(entry.second.begin(), entry.second.end(), [](const Crop& crop) { return crop == Crop{}; });
    });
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
