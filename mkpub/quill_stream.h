// The Quill stream (Quill/QuillSub/CONTENTS): all text of the document, with
// its character and paragraph styles, fonts, colours and table cell bounds.
#pragma once

#include "mkpub/layout.h"
#include "core/result.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

/// Fails when the text ends beyond the first 64 KiB of the stream and
/// `longText` is off: libmspub keeps run and paragraph ends in 16 bits, so
/// text past that point loses its styles and paragraph breaks there.
Result<std::vector<std::uint8_t>> makeQuillStream(const Layout& layout, bool longText = false);

} // namespace zentrope::mkpub
