// Walking the Escher stream's record tree for its shapes.
#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

#include <algorithm>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;
using pubformat::ByteCursor;

// Containers nest no deeper than this in any document; deeper is damage.
constexpr int deepestNesting = 16;

// The table's (id, value) pairs, then the complex properties' data in the
// order of their pairs. Without complexProperties, those are not read.
void readPropertyTable(ByteCursor table, std::uint16_t count, std::map<std::uint16_t, std::uint32_t>& properties,
                       std::map<std::uint16_t, Bytes>* complexProperties = nullptr)
{
    // Complex pairs are held back because their data follows the whole table of pairs, in the
    // order of the pairs; a complex pair's value is the byte size of its data.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> complex;
    for (std::size_t index = 0; index < count; ++index) {
        const auto id = table.readU16();
        const auto value = table.readU32();
        // A table cut short keeps the pairs read so far and reads no complex data, since where
        // that data begins is then unknown.
        if (!id || !value)
            return;
        // Flag bits are masked off, so each property is keyed by its number alone; a repeated
        // number keeps the last value read.
        if (*id & escher::complexPropertyFlag)
            complex.emplace_back(*id & escher::propertyNumberMask, *value);
        else
            properties[*id & escher::propertyNumberMask] = *value;
    }
    if (!complexProperties)
        return;
    // The first complex property whose size runs past the table's end stops the reading, so it and
    // every complex property after it are left out.
    for (const auto& [id, size] : complex) {
        const auto data = table.readBytes(size);
        if (!data)
            return;
        (*complexProperties)[id] = Bytes(data->begin(), data->end());
    }
}

// The (id, value) pairs after the 32-bit length that counts itself; a length
// past the record's end reads to its end.
void readClientValues(ByteCursor data, std::map<std::uint16_t, std::uint32_t>& values)
{
    // The start is taken before the length because the length counts its own four bytes: a length
    // of 16 at position 0 leaves 12 bytes, two six-byte pairs.
    const std::size_t start = data.position();
    const auto length = data.readU32();
    if (!length)
        return;
    // A length under 4 gives a stop not past the current position, so no pairs are read.
    const std::size_t stop = std::min<std::size_t>(data.end(), start + *length);
    auto pairs = data.readPart(stop > data.position() ? stop - data.position() : 0);
    // A pair cut short by the stop ends the loop; a repeated id keeps its last value.
    while (pairs && pairs->remaining() > 0) {
        const auto id = pairs->readU16();
        const auto value = pairs->readU32();
        if (!id || !value)
            return;
        values[*id] = *value;
    }
}

// Four 32-bit values in left, top, right, bottom order, each taken as signed: 0xFFFFFFFF gives -1.
std::optional<EscherRect> readRect(ByteCursor data)
{
    const auto left = data.readU32(), top = data.readU32(), right = data.readU32(), bottom = data.readU32();
    if (!left || !top || !right || !bottom)
        return std::nullopt;
    const auto signedValue = [](std::uint32_t value) { return static_cast<double>(static_cast<std::int32_t>(value)); };
    return EscherRect{signedValue(*left), signedValue(*top), signedValue(*right), signedValue(*bottom)};
}

// A group's own coordinates, and where they stand on the page.
struct GroupPlacement {
    EscherRect coordinates;
    EscherRect onPage;

    // Each axis is scaled linearly from the group's coordinates onto its page rectangle. With
    // coordinates 0..1000 across and onPage 5000..7000, xScale is 2, so a child left of 250 lands
    // at 5500. Zero-width or zero-height coordinates use a scale of 1 and only shift the child.
    EscherRect place(const EscherRect& child) const
    {
        const double width = coordinates.right - coordinates.left, height = coordinates.bottom - coordinates.top;
        const double xScale = width != 0 ? (onPage.right - onPage.left) / width : 1;
        const double yScale = height != 0 ? (onPage.bottom - onPage.top) / height : 1;
        return {onPage.left + (child.left - coordinates.left) * xScale, onPage.top + (child.top - coordinates.top) * yScale,
                onPage.left + (child.right - coordinates.left) * xScale, onPage.top + (child.bottom - coordinates.top) * yScale};
    }
};

// Where the walk stands: the drawings passed so far and the group
// containers open around the records, each with its placement once its
// group shape is read.
struct WalkPlace {
    // The drawing containers closed so far, so the index of the drawing being walked.
    std::size_t drawing = 0;
    int groupDepth = 0;
    // Counts the groups opened at group depth 1 over the whole stream; it is not reset between
    // drawings.
    std::size_t groupsSeen = 0;
    // The number of the enclosing group opened at depth 1, or 0 outside any such group.
    std::size_t group = 0;
    // One slot per open group container; a slot stays empty until that group's own shape is
    // placed.
    std::vector<std::optional<GroupPlacement>> groups;
};

// What a shape container's records say of where it stands, before the
// groups around it place it.
struct ShapeAnchors {
    std::optional<EscherRect> child;
    std::optional<EscherRect> groupCoordinates;
};

// Needs all four edges among the client anchor's pairs; if any one is missing there is no
// rectangle. Each edge is read as signed 32-bit.
std::optional<EscherRect> clientRectOf(const std::map<std::uint16_t, std::uint32_t>& anchor)
{
    const auto edge = [&](std::uint16_t id) -> std::optional<double> {
        const auto found = anchor.find(id);
        return found == anchor.end() ? std::nullopt : std::optional(static_cast<double>(static_cast<std::int32_t>(found->second)));
    };
    const auto left = edge(escher::anchor::left), top = edge(escher::anchor::top);
    const auto right = edge(escher::anchor::right), bottom = edge(escher::anchor::bottom);
    if (!left || !top || !right || !bottom)
        return std::nullopt;
    return EscherRect{*left, *top, *right, *bottom};
}

// Places shape through the groups open around it. A group's own shape comes
// first in its container and is placed in the group around that one; its
// coordinates then place the rest of its group.
void placeShape(EscherShape& shape, const ShapeAnchors& anchors, WalkPlace& place)
{
    // A shape with the group flag leads its group when the innermost slot is still empty. It is
    // placed by the group around it, so depth drops by one: inside two open groups, a leader uses
    // groups[0] and a member uses groups[1].
    const bool leadsGroup = (shape.flags & escher::groupShapeFlag) && !place.groups.empty() && !place.groups.back();
    const std::size_t depth = place.groups.size() - (leadsGroup ? 1 : 0);
    // A client anchor wins over a child anchor. A child anchor places the shape only when the
    // enclosing group has already been placed; otherwise placement stays empty.
    if (const auto client = clientRectOf(shape.anchor))
        shape.placement = client;
    else if (anchors.child && depth > 0 && place.groups[depth - 1])
        shape.placement = place.groups[depth - 1]->place(*anchors.child);
    // Only a leader that was placed and has group coordinates fills its slot; without that, its
    // members get no placement from their child anchors.
    if (leadsGroup && anchors.groupCoordinates && shape.placement)
        place.groups.back() = GroupPlacement{*anchors.groupCoordinates, *shape.placement};
}

// shape and anchors are non-null only beneath a shape container, so shape records found elsewhere
// are ignored.
void collectShapes(ByteCursor cursor, std::vector<EscherShape>& shapes, EscherShape* shape, ShapeAnchors* anchors, int depth,
                   WalkPlace& place)
{
    // At deepestNesting the loop never runs, so that container's contents are skipped whole.
    while (cursor.remaining() >= escher::recordHeaderSize && depth < deepestNesting) {
        auto record = readEscherRecord(cursor);
        // A damaged record ends only this level; the caller's cursor is already past the
        // container, so the caller goes on with its next record.
        if (!record)
            return;
        if (record->type == escher::ShapeContainer) {
            // The shape takes the drawing and group in force when its container opens.
            EscherShape found;
            found.drawing = place.drawing;
            found.groupDepth = place.groupDepth;
            found.group = place.group;
            ShapeAnchors foundAnchors;
            collectShapes(record->data, shapes, &found, &foundAnchors, depth + 1, place);
            // Placing waits until all the container's records are read, since the anchors and the
            // group shape record may come in any order.
            placeShape(found, foundAnchors, place);
            shapes.push_back(std::move(found));
        } else if (record->isContainer()) {
            const bool group = record->type == escher::GroupContainer;
            const std::size_t outerGroup = place.group;
            // Only a group opened directly inside the top group gets a new number, the first one
            // 1; deeper groups keep their enclosing group's number.
            if (group && place.groupDepth == 1)
                place.group = ++place.groupsSeen;
            place.groupDepth += group;
            if (group)
                place.groups.emplace_back();
            // The current shape and anchors pass through, so records in a non-group container
            // inside a shape container still land on that shape.
            collectShapes(record->data, shapes, shape, anchors, depth + 1, place);
            // Dropping the slot keeps the group's placement from reaching records after the group.
            if (group)
                place.groups.pop_back();
            place.groupDepth -= group;
            place.group = outerGroup;
            // The count rises after the drawing's contents, so shapes inside it carry the index
            // from before the increment.
            place.drawing += record->type == escher::DrawingContainer;
        } else if (shape && record->type == escher::ShapeRecord) {
            shape->kind = record->instance;
            record->data.skip(escher::shapeRecordFlagsOffset);
            // A record too short for the flags leaves them at 0.
            if (const auto flags = record->data.readU32())
                shape->flags = *flags;
        } else if (shape && record->type == escher::PropertiesRecord) {
            // The record's instance holds the number of pairs in the table.
            readPropertyTable(record->data, record->instance, shape->properties, &shape->complexProperties);
        } else if (anchors && record->type == escher::ChildAnchor) {
            anchors->child = readRect(record->data);
        } else if (anchors && record->type == escher::GroupShapeRecord) {
            anchors->groupCoordinates = readRect(record->data);
        } else if (shape && record->type == escher::TertiaryPropertiesRecord) {
            // The tertiary table's complex data is not read.
            readPropertyTable(record->data, record->instance, shape->tertiaryProperties);
        } else if (shape && record->type == escher::ClientAnchor) {
            readClientValues(record->data, shape->anchor);
        } else if (shape && record->type == escher::ClientData) {
            // Set before the pairs are read, so client data with unreadable pairs still counts as
            // present.
            shape->hasClientData = true;
            readClientValues(record->data, shape->clientData);
        }
        // The bytes after these two containers are skipped, clamped to what remains.
        if (record->type == escher::DrawingGroupContainer || record->type == escher::DrawingContainer)
            cursor.skip(std::min(cursor.remaining(), escher::drawingTrailerSize));
    }
}

} // namespace

// An 8-byte header: a 16-bit version-and-instance field, a 16-bit type and a 32-bit data length;
// the data becomes a cursor of its own.
std::optional<EscherRecord> readEscherRecord(ByteCursor& cursor)
{
    const auto versionAndInstance = cursor.readU16();
    const auto type = cursor.readU16();
    const auto length = cursor.readU32();
    if (!versionAndInstance || !type || !length)
        return std::nullopt;
    auto data = cursor.readPart(*length);
    if (!data)
        return std::nullopt;
    return EscherRecord{escher::versionOf(*versionAndInstance), escher::instanceOf(*versionAndInstance), *type, *data};
}

std::optional<std::uint32_t> EscherShape::property(std::uint16_t id) const
{
    // Masking lets a caller pass an id that still carries flag bits.
    const auto found = properties.find(id & escher::propertyNumberMask);
    return found == properties.end() ? std::nullopt : std::optional(found->second);
}

const Bytes* EscherShape::complexProperty(std::uint16_t id) const
{
    const auto found = complexProperties.find(id & escher::propertyNumberMask);
    // The pointer stays valid while the shape and its map are left unchanged.
    return found == complexProperties.end() ? nullptr : &found->second;
}

std::optional<std::uint32_t> EscherShape::tertiaryProperty(std::uint16_t id) const
{
    const auto found = tertiaryProperties.find(id & escher::propertyNumberMask);
    return found == tertiaryProperties.end() ? std::nullopt : std::optional(found->second);
}

// The picture store lies in the drawing group, before the drawings.
std::vector<std::optional<std::uint32_t>> readPictureStore(const Bytes& escherStream)
{
    std::vector<std::optional<std::uint32_t>> entries;
    ByteCursor cursor(escherStream);
    // depth counts the containers entered, bounded as in the shape walk.
    for (int depth = 0; cursor.remaining() >= escher::recordHeaderSize && depth < deepestNesting;) {
        auto record = readEscherRecord(cursor);
        if (!record)
            break;
        if (record->type == escher::DrawingGroupContainer || record->type == escher::PictureStoreContainer) {
            // Step inside.
            cursor = record->data;
            ++depth;
            continue;
        }
        if (record->type == escher::PictureStoreEntry) {
            ByteCursor& data = record->data;
            const std::size_t begin = data.position();
            // An entry too short for the offset gives nothing.
            std::optional<std::uint32_t> offset = data.readU32At(begin + escher::pictureEntryDelayOffset);
            data.seek(begin + escher::pictureEntryIdentifierOffset);
            const auto identifier = data.readBytes(escher::pictureEntryIdentifierSize);
            // An entry whose identifier cannot be read or is all zero bytes stays in the list as
            // nothing, so the entries after it keep their positions.
            if (!identifier || std::all_of(identifier->begin(), identifier->end(), [](std::uint8_t byte) { return byte == 0; }))
                offset.reset();
            entries.push_back(offset);
        } else if (!entries.empty()) {
            break; // past the store
        }
    }
    return entries;
}

std::vector<EscherShape> readEscherShapes(const Bytes& escherStream)
{
    std::vector<EscherShape> shapes;
    WalkPlace place;
    // The walk starts with no shape, so records outside shape containers add nothing.
    collectShapes(ByteCursor(escherStream), shapes, nullptr, nullptr, 0, place);
    return shapes;
}

} // namespace zentrope::render
