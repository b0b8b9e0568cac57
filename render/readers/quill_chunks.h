// The index of named chunks of the Quill stream (pubformat/quill.h), and the
// property runs and style sheet its text chunks share.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

struct QuillChunk {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint16_t id = 0; // chunks of one name are told apart by it
};

/// The chunks named name (four letters), in the index's order; nothing when
/// the index is damaged or a chunk lies outside the stream.
std::optional<std::vector<QuillChunk>> quillChunksNamed(const Bytes& bytes, const char* name);

/// A story: its id (what a text box's shape names) and its length in
/// characters. The stories' text follows one another in this order.
struct QuillStory {
    std::uint32_t id = 0;
    std::uint32_t length = 0;
};

/// The stories of the stream, in the order of their text; nothing when the
/// story tables are absent or damaged.
std::optional<std::vector<QuillStory>> readQuillStories(const Bytes& bytes);

/// The records of a set of properties at position (a 32-bit length counting
/// itself, then records) that ends by end; nothing when it runs past end.
std::optional<std::vector<Record>> propertyRecordsAt(const Bytes& bytes, std::size_t position, std::size_t end);

/// A run of text: the stream offset just past its last text byte, and its
/// properties' records (none for a run without properties of its own).
struct QuillRun {
    std::uint32_t end = 0;
    std::vector<Record> properties;
};

/// A table of 32-bit entries as the story-lengths and token chunks hold it:
/// a 32-bit count, a header whose first 32 bits are its length (counting
/// them), then the entries.
struct CountedTable {
    std::uint32_t count = 0;
    std::size_t first = 0; // the stream offset of the first entry
};

/// The chunk's counted table; nothing when its header or entries run past
/// the chunk.
std::optional<CountedTable> countedTableIn(const Bytes& bytes, const QuillChunk& chunk);

/// The runs of every chunk named name (character or paragraph runs), in the
/// index's order; nothing when one of them is damaged.
std::optional<std::vector<QuillRun>> readQuillRuns(const Bytes& bytes, const char* name);

/// The style sheet's styles, each a character and a paragraph element's
/// records, by style index; nothing when the sheet is absent or damaged.
struct QuillStyle {
    std::vector<Record> character;
    std::vector<Record> paragraph;
};
std::optional<std::vector<QuillStyle>> readQuillStyles(const Bytes& bytes);

} // namespace zentrope::render
