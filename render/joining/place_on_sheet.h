// Pages printed on the sheet the print setup names (readers/print_sheet.h),
// as Publisher's own PDFs take it for their page size.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/print_sheet.h"

namespace zentrope::render {

/// Puts each page of document centred on sheet, as Publisher prints it. A
/// sheet that would cut more than a tenth off a page in either direction
/// (a poster set up for printing in tiles) leaves the page at its own size.
void placeOnSheet(SpooledDocument& document, SheetSize sheet);

} // namespace zentrope::render
