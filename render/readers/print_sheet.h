// The sheet Publisher prints a document's pages on, which its own PDFs take
// as their page size: the print setup chunk of the Contents stream names it,
// and libmspub does not read it.
#pragma once

#include "render/readers/publisher_records.h"

#include <optional>

namespace zentrope::render {

struct SheetSize {
    double widthInches = 0;
    double heightInches = 0;
};

/// The sheet the print setup chunk of contents (a Contents stream in the
/// 2003-and-later layout) names; nothing without one, or when the stream
/// does not check out.
std::optional<SheetSize> readPrintSheet(const Bytes& contents);

} // namespace zentrope::render
