// The index of named chunks of the Quill stream (pubformat/quill.h), and the
// property runs and style sheet its text chunks share.
#pragma once

#include "render/readers/publisher_records.h"
#include "pubformat/quill.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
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

/// A cursor over a chunk of the index.
pubformat::ByteCursor chunkCursor(const Bytes& bytes, const QuillChunk& chunk);

/// A story: its id (what a text box's shape names) and its length in
/// characters. The stories' text follows one another in this order.
struct QuillStory {
    std::uint32_t id = 0;
    std::uint32_t length = 0;
};

/// The stories of the stream, in the order of their text; nothing when the
/// story tables are absent or damaged.
std::optional<std::vector<QuillStory>> readQuillStories(const Bytes& bytes);

/// A story's id and its text.
struct QuillStoryText {
    std::uint32_t id = 0;
    std::u16string text;
};

/// The text of every story, in story order (a story's index in it is the
/// id of its token chunk); the stories the text chunk holds wholly.
std::vector<QuillStoryText> readQuillStoryTexts(const Bytes& bytes);

/// A run of text: the stream offset just past its last text byte, and its
/// properties' records (none for a run without properties of its own).
struct QuillRun {
    std::uint32_t end = 0;
    std::vector<Record> properties;
};

/// A chunk's counted table (pubformat::CountedTableLayout): its count, and a
/// cursor at its first entry that reads to the chunk's end.
struct CountedTable {
    std::uint32_t count = 0;
    pubformat::ByteCursor entries;
};

/// The chunk's counted table of that layout; nothing when its count, header
/// or entries run past the chunk, or its header's length counts less than
/// itself.
std::optional<CountedTable> readCountedTable(const Bytes& bytes, const QuillChunk& chunk, const pubformat::CountedTableLayout& layout);

/// The entries of a table of 32-bit numbers, the cursor moving past them.
std::vector<std::uint32_t> readNumbers(CountedTable& table);

/// A story's token chunk (pubformat::storyTokensTable): where the stretch
/// of each token starts, in order, and a cursor at the first token record
/// that reads to the chunk's end.
struct TokenStretches {
    std::vector<std::size_t> starts;
    pubformat::ByteCursor records;
};

/// The token chunk's stretches; nothing when its table or header is damaged.
std::optional<TokenStretches> readTokenStretches(const Bytes& bytes, const QuillChunk& chunk);

/// The runs of every chunk named name (character or paragraph runs), in the
/// index's order; nothing when one of them is damaged.
std::optional<std::vector<QuillRun>> readQuillRuns(const Bytes& bytes, const char* name);

/// The style sheet's styles, each a character and a paragraph element's
/// records, by style index; nothing when the sheet is absent or damaged.
struct QuillStyle {
    std::vector<Record> character;
    std::vector<Record> paragraph;
    /// The heading the style is (pubformat::headingOfStyleKind), 0 for
    /// other styles and where the first sheet does not tell.
    int heading = 0;
};
std::optional<std::vector<QuillStyle>> readQuillStyles(const Bytes& bytes);

/// The font names, by the index character properties and list bullets give
/// them; nothing when the chunk is absent or damaged.
std::optional<std::vector<QString>> readQuillFonts(const Bytes& bytes);

} // namespace zentrope::render
