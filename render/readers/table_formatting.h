// Tables' cell fills and borders, which libmspub leaves out: Publisher keeps
// them as shapes of a drawing of their own in the Escher stream, each tied by
// its client anchor to a table chunk of the Contents stream
// (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"
#include "render/model/spooled_document.h"

namespace zentrope::render {

/// Adds the cell fills (fo:background-color on the cell calls) and borders
/// (tableBordersProperty on the start call) that contents, a Contents
/// stream, and escher, the Escher stream, give each table of document, and
/// the cells' margins the Contents stream gives (fo:padding-left, -right,
/// -top and -bottom on the cell calls). A
/// table libmspub drew is known by its grid: the first table chunk, in
/// document order, with the same column widths and row heights. Anything
/// that does not check out is left as libmspub drew it.
void addTableFormatting(const Bytes& contents, const Bytes& escher, SpooledDocument& document);

} // namespace zentrope::render
