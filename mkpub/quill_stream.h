// The Quill stream (Quill/QuillSub/CONTENTS): all text of the document, with
// its character and paragraph styles, fonts, colours and table cell bounds.
#pragma once

#include "mkpub/layout.h"
#include "core/result.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

/// Fails when the text ends beyond the first 64 KiB of the stream: libmspub
/// keeps run and paragraph ends in 16 bits, so text past that point would
/// lose its styles and paragraph breaks.
Result<std::vector<std::uint8_t>> makeQuillStream(const Layout& layout);

} // namespace zentrope::mkpub
