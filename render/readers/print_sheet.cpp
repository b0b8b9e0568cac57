// Reading the print setup chunk and centring pages on its sheet.
#include "render/readers/print_sheet.h"

#include "pubformat/contents.h"

namespace zentrope::render {
namespace {

// How much of a page a sheet may cut off, per direction, and still be taken.
constexpr double largestCutOff = 0.1;

} // namespace

std::optional<SheetSize> readPrintSheet(const Bytes& contents)
{
    const auto directory = readDirectory(contents);
    if (!directory)
        return std::nullopt;
    for (const auto& [sequenceNumber, chunk] : directory->chunks) {
        if (chunk.type != pubformat::PrintSetupChunk)
            continue;
        const auto records = chunkRecords(contents, chunk.offset);
        if (!records)
            return std::nullopt;
        SheetSize sheet;
        for (const Record& record : *records) {
            if (record.id == pubformat::id::sheetWidth && holdsNumber(record))
                sheet.widthInches = record.value / pubformat::emuPerInch;
            else if (record.id == pubformat::id::sheetHeight && holdsNumber(record))
                sheet.heightInches = record.value / pubformat::emuPerInch;
        }
        if (sheet.widthInches > 0 && sheet.heightInches > 0)
            return sheet;
        return std::nullopt;
    }
    return std::nullopt;
}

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
