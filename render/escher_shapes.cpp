// A walk over the Escher stream's records that keeps the shapes' values and
// the picture store's entries.
#include "render/escher_shapes.h"

#include "pubformat/escher.h"

#include <algorithm>
#include <functional>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// Reads a little-endian 16-bit value; the caller must make sure position + 1 lies inside bytes.
std::uint16_t u16At(const Bytes& bytes, std::size_t position)
{
    return static_cast<std::uint16_t>(bytes[position] | bytes[position + 1] << 8);
}

// One record's header, split up: versionAndInstance keeps the version in its low four bits and the
// instance in the upper twelve; dataBegin and dataEnd bound the record's data inside the stream.
struct EscherRecord {
    std::uint16_t versionAndInstance = 0;
    std::uint16_t type = 0;
    std::size_t dataBegin = 0;
    std::size_t dataEnd = 0;

    bool isContainer() const { return (versionAndInstance & 0xF) == escher::containerVersion; }
    // For a property table the instance is the number of six-byte entries it holds.
    std::uint16_t instance() const { return static_cast<std::uint16_t>(versionAndInstance >> 4); }
};

// Calls visit for each record between begin and end, in order, descending
// into containers when visit returns true.
void walkRecords(const Bytes& bytes, std::size_t begin, std::size_t end, int depth,
                 const std::function<bool(const EscherRecord&)>& visit)
{
    std::size_t position = begin;
    // The walk stops when fewer than a header's bytes remain, or at depth 16, which bounds the
    // recursion for deeply nested containers.
    while (end - position >= escher::recordHeaderSize && depth < 16) {
        EscherRecord record{u16At(bytes, position), u16At(bytes, position + 2), position + escher::recordHeaderSize, 0};
        const std::uint32_t length = u32At(bytes, position + 4);
        // A length that runs past end ends the walk of this whole level, so a damaged record cuts
        // off itself and every later sibling.
        if (length > end - record.dataBegin)
            return;
        record.dataEnd = record.dataBegin + length;
        // A container's contents are visited before its next sibling, which keeps records in
        // stream order.
        if (visit(record) && record.isContainer())
            walkRecords(bytes, record.dataBegin, record.dataEnd, depth + 1, visit);
        // position never passes end: dataEnd is at most end and the skip below is clamped, so the
        // unsigned end - position cannot wrap.
        position = record.dataEnd;
        // A drawing group and each drawing are followed by four bytes of their own.
        if (record.type == escher::DrawingGroupContainer || record.type == escher::DrawingContainer)
            position = std::min(end, position + 4);
    }
}

// Entries are six bytes, a 16-bit id then a 32-bit value, counted by the instance but also bounded
// by the data; for example instance 3 with 12 data bytes reads only two entries.
void readPropertyTable(const Bytes& bytes, const EscherRecord& record, std::map<std::uint16_t, std::uint32_t>& properties)
{
    for (std::size_t index = 0; index < record.instance() && record.dataBegin + 6 * (index + 1) <= record.dataEnd; ++index) {
        const std::size_t position = record.dataBegin + 6 * index;
        const std::uint16_t id = u16At(bytes, position);
        if (!(id & 0x8000)) // complex properties are not needed here
            properties[propertyNumber(id)] = u32At(bytes, position + 2);
    }
}

// The (id, value) pairs after the length that counts itself.
void readClientValues(const Bytes& bytes, const EscherRecord& record, std::map<std::uint16_t, std::uint32_t>& values)
{
    // Data shorter than the four-byte length yields no pairs.
    if (record.dataEnd - record.dataBegin < 4)
        return;
    // The stored length counts its own four bytes, so pairs start at dataBegin + 4; a length of 16
    // gives pairs at +4 and +10, and a length past the record is cut to dataEnd.
    const std::size_t stop = std::min<std::size_t>(record.dataEnd, record.dataBegin + u32At(bytes, record.dataBegin));
    for (std::size_t position = record.dataBegin + 4; position + 6 <= stop; position += 6)
        values[u16At(bytes, position)] = u32At(bytes, position + 2);
}

} // namespace

// The key is reduced by propertyNumber, the same way readPropertyTable stores its entries.
std::optional<std::uint32_t> EscherShape::property(std::uint16_t id) const
{
    const auto found = properties.find(propertyNumber(id));
    return found == properties.end() ? std::nullopt : std::optional(found->second);
}

std::vector<EscherShape> readEscherShapes(const Bytes& escherStream)
{
    std::vector<EscherShape> shapes;
    std::optional<std::size_t> shapeEnd; // the end of the shape container being read
    walkRecords(escherStream, 0, escherStream.size(), 0, [&](const EscherRecord& record) {
        // Once a record starts at or after the current shape container's end, that shape is over,
        // and records are kept by no shape until the next ShapeContainer.
        if (shapeEnd && record.dataBegin >= *shapeEnd)
            shapeEnd.reset();
        // A nested shape container starts a new shape too; when it ends, shapeEnd is reset, so
        // later records of the enclosing container are no longer kept by any shape.
        if (record.type == escher::ShapeContainer) {
            shapes.emplace_back();
            shapeEnd = record.dataEnd;
            return true;
        }
        // Records outside a shape, such as the drawing group's, are still descended into but not
        // kept.
        if (!shapeEnd)
            return true;
        EscherShape& shape = shapes.back();
        if (record.type == escher::PropertiesRecord)
            readPropertyTable(escherStream, record, shape.properties);
        else if (record.type == escher::ClientAnchor)
            readClientValues(escherStream, record, shape.anchor);
        else if (record.type == escher::ClientData) {
            // hasClientData is set even when the record holds no pairs.
            shape.hasClientData = true;
            readClientValues(escherStream, record, shape.clientData);
        }
        return true;
    });
    return shapes;
}

// One entry per PictureStoreEntry in stream order, so an entry's index is its position in the
// store; an entry is empty when its record is too short or its identifier bytes are all zero,
// which keeps the indices of later entries.
std::vector<std::optional<std::uint32_t>> readPictureStore(const Bytes& escherStream)
{
    std::vector<std::optional<std::uint32_t>> entries;
    walkRecords(escherStream, 0, escherStream.size(), 0, [&](const EscherRecord& record) {
        if (record.type == escher::PictureStoreEntry) {
            const std::size_t size = record.dataEnd - record.dataBegin;
            std::optional<std::uint32_t> offset;
            if (size >= escher::pictureEntryDelayOffset + 4) {
                const auto identifier = escherStream.begin() + static_cast<std::ptrdiff_t>(record.dataBegin + escher::pictureEntryIdentifierOffset);
                if (std::any_of(identifier, identifier + escher::pictureEntryIdentifierSize, [](unsigned char byte) { return byte != 0; }))
                    offset = u32At(escherStream, record.dataBegin + escher::pictureEntryDelayOffset);
            }
            entries.push_back(offset);
        }
        // Only the drawing group holds the store; drawings are not entered.
        return record.type == escher::DrawingGroupContainer || record.type == escher::PictureStoreContainer;
    });
    return entries;
}

} // namespace zentrope::render
