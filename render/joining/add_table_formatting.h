// Tables' cell fills, borders and cell margins (readers/table_formatting.h)
// put on the calls libmspub made for each table.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/table_formatting.h"

namespace zentrope::render {

/// Adds the cell fills (fo:background-color on the cell calls) and borders
/// (tableBordersProperty on the start call) that tables give each table of
/// document, and the cells' margins (fo:padding-left, -right, -top and
/// -bottom on the cell calls). A table libmspub drew is known by its
/// "zentrope:shape" key, the sequence number of its table chunk. Anything
/// that does not check out is left as libmspub drew it.
void addTableFormatting(const DocumentTables& tables, SpooledDocument& document);

} // namespace zentrope::render
