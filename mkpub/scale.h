// Documents that are big in one way only, for measuring how the cost of a
// conversion grows with the document: many text boxes on one page, many
// pages, a big table, a long story without a space, long words hyphenated.
#pragma once

#include "mkpub/document.h"
#include "core/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrope::mkpub {

/// The way a scale document is big; its size counts what each grows by.
enum class ScaleKind {
    TextBoxes,  ///< that many text boxes on one page, a word each
    Pages,      ///< that many pages, a text box each
    TableCells, ///< one table of that many cells (100 a row), a letter each
    Unbroken,   ///< one story of that many letters without a space
    LongWords,  ///< one hyphenated story of that many letters, in words of 1,000
};

/// Every kind, in the order above, with its name ("text-boxes", "pages",
/// "table-cells", "unbroken", "long-words").
const std::vector<std::pair<ScaleKind, std::string_view>>& scaleKinds();

/// The kind of that name; none for another name.
std::optional<ScaleKind> scaleKindNamed(std::string_view name);

/// The document of that kind and size, of at most 4,000,000 characters of
/// text: a size that needs more is refused.
Result<Document> scaleDocument(ScaleKind kind, std::size_t size);

/// Writes the document as "NAME-SIZE.pub" into `folder` (made when
/// missing), its text however long (WriteOptions::longText); returns its
/// path.
Result<std::string> writeScaleDocument(const std::string& folder, ScaleKind kind, std::size_t size);

} // namespace zentrope::mkpub
