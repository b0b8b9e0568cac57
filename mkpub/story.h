// The text of a document as Publisher stores it: one story per text box or
// table, each a list of paragraphs; a table's story holds its cells' text one
// cell after another, row by row.
#pragma once

#include "mkpub/document.h"

#include <cstddef>
#include <vector>

namespace zentrope::mkpub {

struct Story {
    std::vector<Paragraph> paragraphs;
    /// For a table: how many paragraphs each cell has, in row order.
    std::vector<std::size_t> cellParagraphCounts;
    bool isTable() const { return !cellParagraphCounts.empty(); }
};

/// The story of a text box; a box without paragraphs gets one empty paragraph,
/// because a story always ends with a paragraph mark.
Story storyOfTextBox(const TextBox& textBox);

/// The story of a table; an empty cell gets one empty paragraph.
Story storyOfTable(const Table& table);

} // namespace zentrope::mkpub
