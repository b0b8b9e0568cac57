// Finding each cropped picture's data in the delay stream.
#include "render/readers/picture_crops.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

#include <algorithm>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

double fraction(const EscherShape& shape, std::uint16_t id)
{
    return static_cast<std::int32_t>(shape.property(id).value_or(0)) / 65536.0;
}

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
        const std::size_t start = std::max(begin + *pictureOffset, end - std::min<std::size_t>(end, pictureTailSize));
        return std::string(delay.begin() + static_cast<std::ptrdiff_t>(start), delay.begin() + static_cast<std::ptrdiff_t>(end));
    };
    return PictureKey{{tailBefore(std::min<std::size_t>(delay.size(), begin + *pictureOffset + length)), tailBefore(begin + length)}, 0};
}

} // namespace

std::map<PictureKey, std::vector<Crop>> readPictureCrops(const Bytes& escherStream, const Bytes& delay)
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
    return cropsByPicture;
}

} // namespace zentrope::render
