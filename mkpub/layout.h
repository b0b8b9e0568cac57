// Where each part of a document goes in the file: the sequence numbers that
// tie the Contents stream's chunks to the Escher shapes, the story each text
// box or table reads, and the picture each picture shape shows. The three
// stream writers all work from one Layout, so they agree.
#pragma once

#include "mkpub/document.h"
#include "mkpub/story.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::mkpub {

/// One shape of the file. A page without elements gets one invisible shape,
/// because a reader does not report a page that has no shapes.
struct PlacedShape {
    const Element* element = nullptr; // null for the invisible shape of an empty page
    std::size_t pageIndex = 0;
    std::uint32_t sequenceNumber = 0;
    std::optional<std::size_t> storyIndex;
    std::optional<std::uint32_t> cellsSequenceNumber; // tables only
    std::optional<std::size_t> pictureIndex;          // pictures only, 0-based; shapes of one picture share it
    /// Text boxes with inline objects: the chunk listing them, and each
    /// object's shape and, for an object with text, its story.
    std::optional<std::uint32_t> inlineObjectsSequenceNumber = {};
    std::vector<std::uint32_t> inlineObjectSequenceNumbers = {};
    std::vector<std::optional<std::size_t>> inlineObjectStoryIndexes = {};
    /// Where a text box stands among the boxes its story flows through.
    std::uint32_t chainIndex = 0;
};

struct Layout {
    std::uint32_t documentSequenceNumber = 0;
    std::vector<std::uint32_t> pageSequenceNumbers;
    /// The pages' sequence numbers in the document's page list.
    std::vector<std::uint32_t> pageList;
    std::vector<PlacedShape> shapes;
    std::vector<Story> stories;
    std::vector<const Picture*> pictures;
    ParagraphSpacing defaultSpacing;
    /// Each page's background shape, when the page has a background.
    std::vector<std::optional<std::uint32_t>> pageBackgroundSequenceNumbers;
    /// The print setup chunk's, when the document names a print sheet.
    std::optional<std::uint32_t> printSetupSequenceNumber;
    /// The stories chunk's, when the document has text boxes.
    std::optional<std::uint32_t> storiesSequenceNumber;
    /// The font chunk's, when the document embeds fonts.
    std::optional<std::uint32_t> fontsSequenceNumber;
    /// Sequence numbers run from 0 to this count minus one.
    std::uint32_t sequenceNumberCount = 0;
};

/// Numbers the document's pages, shapes, stories and pictures.
Layout layOut(const Document& document);

/// The id the Quill stream gives story `index`; shape chunks refer to it.
inline std::uint32_t storyId(std::size_t index)
{
    return static_cast<std::uint32_t>(index + 1);
}

/// The stories in the order the Quill stream keeps them (layout indices).
/// Publisher's own order follows neither the pages nor the drawing order (a
/// story keeps the place it was made in), so here the stories run last
/// first: a reader has to join them to their shapes by id.
std::vector<std::size_t> storyStreamOrder(const Layout& layout);

/// The shapes of the text boxes that begin their stories, in the layout's
/// order.
std::vector<const PlacedShape*> textBoxShapes(const Layout& layout);

/// The boxes head's story flows through, head first.
std::vector<const PlacedShape*> chainOf(const Layout& layout, const PlacedShape& head);

/// The id the story-frame chunk gives the frames of the text box at ordinal
/// (in textBoxShapes' order) of count. The ids run backwards, as Publisher's
/// own follow no story order: a reader must look them up in the stories
/// chunk.
inline std::uint32_t storyFramesId(std::size_t ordinal, std::size_t count)
{
    return static_cast<std::uint32_t>(count - ordinal);
}

} // namespace zentrope::mkpub
