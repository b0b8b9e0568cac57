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
    std::optional<std::size_t> pictureIndex;          // pictures only, 0-based
    /// Text boxes with inline objects: the chunk listing them, and each
    /// object's shape and, for an object with text, its story.
    std::optional<std::uint32_t> inlineObjectsSequenceNumber = {};
    std::vector<std::uint32_t> inlineObjectSequenceNumbers = {};
    std::vector<std::optional<std::size_t>> inlineObjectStoryIndexes = {};
};

struct Layout {
    std::uint32_t documentSequenceNumber = 0;
    std::vector<std::uint32_t> pageSequenceNumbers;
    std::vector<PlacedShape> shapes;
    std::vector<Story> stories;
    std::vector<const Picture*> pictures;
    ParagraphSpacing defaultSpacing;
    /// The print setup chunk's, when the document names a print sheet.
    std::optional<std::uint32_t> printSetupSequenceNumber;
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

} // namespace zentrope::mkpub
