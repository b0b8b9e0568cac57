// Whether a compound file (the container of a Publisher document) still holds
// every sector it uses: libmspub reads a file cut short after its Contents
// stream without complaint, drawing nothing, so a reader that goes on to
// trust the Contents stream must first know the file is whole.
#pragma once

#include <librevenge-stream/librevenge-stream.h>

namespace zentrope::render {

/// True when `file`, a stream of a compound file's raw bytes, holds its
/// header, every sector of its allocation table and every sector the table
/// marks as in use; false for a file cut short or a header it cannot follow.
/// Reads only the header and the allocation table.
bool holdsEverySector(librevenge::RVNGInputStream& file);

} // namespace zentrope::render
