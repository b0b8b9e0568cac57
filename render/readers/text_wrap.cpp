// Reading which shapes a text box's text flows around.
#include "render/readers/text_wrap.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

#include <map>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// A shape's page rectangle in inches, with the clearance in inches that text keeps from each of
// its sides.
struct PlacedShape {
    PageRect bounds;
    double keepLeft = 0, keepTop = 0, keepRight = 0, keepBottom = 0;
};

// Converts EMU to inches; emuPerInch EMU gives 1.0.
double inches(double emu)
{
    return emu / pubformat::emuPerInch;
}

// Shapes placed on the page by their Contents sequence number.
std::map<std::uint32_t, PlacedShape> placedShapes(const Bytes& escherStream)
{
    // Only shapes with a sequence number in their client data and a placement are kept. A later
    // shape with the same number replaces an earlier one.
    std::map<std::uint32_t, PlacedShape> placed;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
        if (number == shape.clientData.end() || !shape.placement)
            continue;
        const EscherRect& rect = *shape.placement;
        // Inverted rectangles are dropped, but a zero-width or zero-height one is kept.
        if (rect.right < rect.left || rect.bottom < rect.top)
            continue;
        // A wrap distance the shape does not give takes defaultWrapDistance.
        const auto keep = [&](std::uint16_t id) { return inches(shape.property(id).value_or(escher::defaultWrapDistance)); };
        // The bounds are x, y, width and height, taken from the rectangle's edges.
        placed[number->second]
            = PlacedShape{{inches(rect.left), inches(rect.top), inches(rect.right - rect.left), inches(rect.bottom - rect.top)},
                          keep(escher::WrapDistanceLeftProperty),
                          keep(escher::WrapDistanceTopProperty),
                          keep(escher::WrapDistanceRightProperty),
                          keep(escher::WrapDistanceBottomProperty)};
    }
    return placed;
}

// How the shape chunk at sequenceNumber asks text to pass it.
enum class WrapStyle { Square, Unnamed, Other };

// The first shapeWrapStyle record decides: the square-wrap value gives Square, any other or
// non-numeric value Other. A chunk without that record is Unnamed, while a missing, non-shape or
// unreadable chunk is Other.
WrapStyle wrapStyleOf(const Bytes& contents, const ChunkDirectory& directory, std::uint32_t sequenceNumber)
{
    const auto chunk = directory.chunks.find(sequenceNumber);
    if (chunk == directory.chunks.end() || chunk->second.type != pubformat::ShapeChunk)
        return WrapStyle::Other;
    const auto records = chunkRecords(contents, chunk->second.offset);
    if (!records)
        return WrapStyle::Other;
    for (const Record& record : *records)
        if (record.id == pubformat::id::shapeWrapStyle)
            return holdsNumber(record) && record.value == pubformat::id::squareWrap ? WrapStyle::Square : WrapStyle::Other;
    return WrapStyle::Unnamed;
}

// The sequence numbers a shape chunk lists as laid over its text.
std::vector<std::uint32_t> wrapAroundList(const Bytes& contents, const std::vector<Record>& records)
{
    // Entries are gathered from every shapeWrapAround record in order. An unreadable list adds
    // nothing and does not stop the search.
    std::vector<std::uint32_t> numbers;
    for (const Record& record : records) {
        if (record.id != pubformat::id::shapeWrapAround)
            continue;
        if (const auto entries = recordsOf(contents, record))
            for (const Record& entry : *entries)
                if (entry.id == pubformat::id::wrapAroundEntry && holdsNumber(entry))
                    numbers.push_back(entry.value);
    }
    return numbers;
}

} // namespace

// For each shape chunk, collects obstacles from the shapes its wrap-around list names, keyed by
// that chunk's sequence number.
TextWraps readTextWraps(const Bytes& contents, const Bytes& escherStream)
{
    const auto directory = readDirectory(contents);
    if (!directory)
        return {};
    const std::map<std::uint32_t, PlacedShape> placed = placedShapes(escherStream);
    TextWraps wraps;
    for (const auto& [sequenceNumber, chunk] : directory->chunks) {
        if (chunk.type != pubformat::ShapeChunk)
            continue;
        // An unreadable shape chunk gets no obstacles, and the other chunks are still read.
        const auto records = chunkRecords(contents, chunk.offset);
        if (!records)
            continue;
        std::vector<WrapObstacle> obstacles;
        for (const std::uint32_t number : wrapAroundList(contents, *records)) {
            const auto shape = placed.find(number);
            const WrapStyle style = wrapStyleOf(contents, *directory, number);
            // A listed shape contributes nothing when it has no placement or its wrap style is
            // Other.
            if (shape == placed.end() || style == WrapStyle::Other)
                continue;
            const PlacedShape& over = shape->second;
            // A shape without a wrap style record blocks only its bare bounds, marked false.
            if (style == WrapStyle::Unnamed) {
                obstacles.push_back({over.bounds, false});
                continue;
            }
            // Square wrap grows the bounds by the clearance. For example, x 1 and width 2 with
            // keepLeft and keepRight 0.1 give x 0.9 and width 2.2; the obstacle is marked true.
            obstacles.push_back(
                {PageRect{over.bounds.x - over.keepLeft, over.bounds.y - over.keepTop, over.bounds.width + over.keepLeft + over.keepRight,
                          over.bounds.height + over.keepTop + over.keepBottom},
                 true});
        }
        // Only shape chunks with at least one obstacle appear in the result.
        if (!obstacles.empty())
            wraps.emplace(sequenceNumber, std::move(obstacles));
    }
    return wraps;
}

} // namespace zentrope::render
