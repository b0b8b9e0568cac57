// Reading the print setup chunk.
#include "render/readers/print_sheet.h"

#include "pubformat/contents.h"

namespace zentrope::render {

// Only the first print setup chunk in sequence-number order counts. If its records are damaged, or
// it lacks a positive width and height, nothing is returned and no later chunk is tried.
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
            // A record with a matching id but a non-numeric type is ignored. A later record with
            // the same id overwrites an earlier one.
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

} // namespace zentrope::render
