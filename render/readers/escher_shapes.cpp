// Walking the Escher stream's record tree for its shapes.
#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

#include <algorithm>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// Containers nest no deeper than this in any document; deeper is damage.
constexpr int deepestNesting = 16;

std::uint16_t u16At(const Bytes& bytes, std::size_t position)
{
    return static_cast<std::uint16_t>(bytes[position] | bytes[position + 1] << 8);
}

void readPropertyTable(const Bytes& bytes, std::size_t begin, std::size_t end, std::uint16_t count,
                       std::map<std::uint16_t, std::uint32_t>& properties)
{
    for (std::size_t index = 0; index < count && begin + 6 * (index + 1) <= end; ++index) {
        const std::size_t position = begin + 6 * index;
        const std::uint16_t id = u16At(bytes, position);
        if (!(id & 0x8000)) // complex properties are not needed here
            properties[id & 0x3FFF] = u32At(bytes, position + 2);
    }
}

// The (id, value) pairs after the length that counts itself.
void readClientValues(const Bytes& bytes, std::size_t begin, std::size_t end, std::map<std::uint16_t, std::uint32_t>& values)
{
    if (end - begin < 4)
        return;
    const std::size_t stop = std::min<std::size_t>(end, begin + u32At(bytes, begin));
    for (std::size_t position = begin + 4; position + 6 <= stop; position += 6)
        values[u16At(bytes, position)] = u32At(bytes, position + 2);
}

void collectShapes(const Bytes& bytes, std::size_t begin, std::size_t end, std::vector<EscherShape>& shapes, EscherShape* shape, int depth)
{
    std::size_t position = begin;
    while (end - position >= escher::recordHeaderSize && depth < deepestNesting) {
        const std::uint16_t versionAndInstance = u16At(bytes, position);
        const std::uint16_t type = u16At(bytes, position + 2);
        const std::uint32_t length = u32At(bytes, position + 4);
        const std::size_t dataBegin = position + escher::recordHeaderSize;
        if (length > end - dataBegin)
            return;
        const std::size_t dataEnd = dataBegin + length;
        if (type == escher::ShapeContainer) {
            EscherShape found;
            collectShapes(bytes, dataBegin, dataEnd, shapes, &found, depth + 1);
            shapes.push_back(std::move(found));
        } else if ((versionAndInstance & 0xF) == escher::containerVersion) {
            collectShapes(bytes, dataBegin, dataEnd, shapes, shape, depth + 1);
        } else if (shape && type == escher::PropertiesRecord) {
            readPropertyTable(bytes, dataBegin, dataEnd, static_cast<std::uint16_t>(versionAndInstance >> 4), shape->properties);
        } else if (shape && type == escher::ClientAnchor) {
            readClientValues(bytes, dataBegin, dataEnd, shape->anchor);
        } else if (shape && type == escher::ClientData) {
            shape->hasClientData = true;
            readClientValues(bytes, dataBegin, dataEnd, shape->clientData);
        }
        position = dataEnd;
        // A drawing group and each drawing are followed by four bytes of their own.
        if (type == escher::DrawingGroupContainer || type == escher::DrawingContainer)
            position = std::min(end, position + 4);
    }
}

} // namespace

std::optional<std::uint32_t> EscherShape::property(std::uint16_t id) const
{
    const auto found = properties.find(id & 0x3FFF);
    return found == properties.end() ? std::nullopt : std::optional(found->second);
}

// The picture store lies in the drawing group, before the drawings.
std::vector<std::optional<std::uint32_t>> readPictureStore(const Bytes& escherStream)
{
    std::vector<std::optional<std::uint32_t>> entries;
    std::size_t position = 0, end = escherStream.size();
    for (int depth = 0; end - position >= escher::recordHeaderSize && depth < deepestNesting;) {
        const std::uint16_t type = u16At(escherStream, position + 2);
        const std::uint32_t length = u32At(escherStream, position + 4);
        const std::size_t dataBegin = position + escher::recordHeaderSize;
        if (length > end - dataBegin)
            break;
        const std::size_t dataEnd = dataBegin + length;
        if (type == escher::DrawingGroupContainer || type == escher::PictureStoreContainer) {
            // Step inside.
            position = dataBegin;
            end = dataEnd;
            ++depth;
            continue;
        }
        if (type == escher::PictureStoreEntry) {
            std::optional<std::uint32_t> offset;
            if (length >= escher::pictureEntryDelayOffset + 4) {
                const auto identifier
                    = escherStream.begin() + static_cast<std::ptrdiff_t>(dataBegin + escher::pictureEntryIdentifierOffset);
                if (std::any_of(identifier, identifier + escher::pictureEntryIdentifierSize, [](unsigned char byte) { return byte != 0; }))
                    offset = u32At(escherStream, dataBegin + escher::pictureEntryDelayOffset);
            }
            entries.push_back(offset);
        } else if (!entries.empty()) {
            break; // past the store
        }
        position = dataEnd;
    }
    return entries;
}

std::vector<EscherShape> readEscherShapes(const Bytes& escherStream)
{
    std::vector<EscherShape> shapes;
    collectShapes(escherStream, 0, escherStream.size(), shapes, nullptr, 0);
    return shapes;
}

} // namespace zentrope::render
