// Which shape each of libmspub's drawing calls comes from. libmspub's calls
// carry no shape's id, but it draws in an order the file fixes: the pages in
// the document's page list, on each its background fills (the master page's,
// then its own), then the shapes of its master page and its own, in the
// order of the Escher stream, a group's own shape before its members. Of
// those shapes, each that shows a story starts exactly one text or table
// object, and each filled with a stretched picture sets exactly one style
// with it. The n-th such call on a page is therefore the n-th such shape:
// this file reads those shapes, in that order, from the Contents, Escher and
// Quill streams.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

/// A shape as the file names it: the sequence number of its Contents chunk,
/// and, for a shape that shows a story, the story's id (what the shape chunk
/// names, and the Quill stream's story table lists) and where the shape
/// stands among the boxes the story flows through (0 for the first, and for
/// a box that holds its story alone).
struct DrawnShape {
    std::uint32_t sequenceNumber = 0;
    std::optional<std::uint32_t> storyId;
    std::uint32_t chainIndex = 0;

    bool operator==(const DrawnShape&) const = default;
};

/// One page libmspub draws: the shapes whose text or table objects it
/// starts, the shapes it fills with a stretched picture and those it fills
/// with a gradient (nothing where the layout's fills are not read), each in
/// the order of its calls; and the sequence numbers of every shape drawn on
/// it, those libmspub leaves out among them, in drawing order (empty where
/// the layout's shapes are not read).
struct DrawnPage {
    std::uint32_t sequenceNumber = 0;
    std::vector<DrawnShape> textShapes;
    std::optional<std::vector<DrawnShape>> pictureShapes;
    std::optional<std::vector<DrawnShape>> gradientShapes;
    std::vector<std::uint32_t> shapeOrder = {};
};

/// The pages of a document in the 2003-and-later layout, in the order
/// libmspub draws them; nothing when a stream is absent or damaged, or its
/// parts do not name one another.
std::optional<std::vector<DrawnPage>> readDrawingOrder(const Bytes& contents, const Bytes& escher, const Bytes& quill);

/// The pages of a Publisher 98 or 2000 document (pubformat/contents_2000.h)
/// in the order libmspub draws them: by their ids, each with the shapes that
/// stand on it in the trailer's order, a group's members after it. Only text
/// shapes are listed: no reading of ours concerns such a document's
/// pictures. Nothing when the stream is damaged.
std::optional<std::vector<DrawnPage>> readDrawingOrderOf2000(const Bytes& contents, const Bytes& quill);

} // namespace zentrope::render
