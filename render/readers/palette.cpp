// Reading the palette chunk (pubformat/contents.h).
#include "render/readers/palette.h"

#include "pubformat/contents.h"

#include <cstdio>

namespace zentrope::render {

std::vector<std::uint32_t> readPalette(const Bytes& bytes, const ChunkDirectory& directory)
{
    std::vector<std::uint32_t> palette;
    // Only the first palette chunk whose records can be read is used; a damaged one is skipped for
    // the next.
    for (const auto& [sequenceNumber, chunk] : directory.chunks) {
        if (chunk.type != pubformat::PaletteChunk)
            continue;
        const auto records = chunkRecords(bytes, chunk.offset);
        if (!records)
            continue;
        for (const Record& list : *records) {
            const auto entries = recordsOf(bytes, list);
            if (!entries)
                continue;
            for (const Record& entry : *entries) {
                // An entry with no colour field, or with unreadable fields, still takes its slot
                // as 0, black, so later indices stay aligned.
                std::uint32_t color = 0;
                if (const auto fields = recordsOf(bytes, entry))
                    for (const Record& field : *fields)
                        if (field.id == pubformat::id::paletteColor && holdsNumber(field))
                            color = field.value;
                palette.push_back(color);
            }
        }
        break;
    }
    return palette;
}

std::string colorName(std::uint32_t color, const std::vector<std::uint32_t>& palette)
{
    using namespace pubformat;
    if (isPaletteReference(color))
        color = paletteIndexOf(color) < palette.size() ? palette[paletteIndexOf(color)] : 0;
    char name[8];
    // Eight bytes hold '#', six hex digits and the terminator: 0x000000FF gives "#ff0000".
    std::snprintf(name, sizeof name, "#%02x%02x%02x", redOf(color), greenOf(color), blueOf(color));
    return name;
}

} // namespace zentrope::render
