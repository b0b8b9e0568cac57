// Centring pages on their print sheet.
#include "render/joining/place_on_sheet.h"

namespace zentrope::render {
namespace {

// How much of a page a sheet may cut off, per direction, and still be taken.
constexpr double largestCutOff = 0.1;

} // namespace

void placeOnSheet(SpooledDocument& document, SheetSize sheet)
{
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        const SpooledPage& page = document.page(index);
        if (sheet.widthInches < page.widthInches * (1 - largestCutOff) || sheet.heightInches < page.heightInches * (1 - largestCutOff))
            continue;
        document.setSheetOfPage(index, sheet.widthInches, sheet.heightInches);
    }
}

} // namespace zentrope::render
