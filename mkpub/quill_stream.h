// The Quill stream (Quill/QuillSub/CONTENTS): all text of the document, with
// its character and paragraph styles, fonts, colours and table cell bounds.
#pragma once

#include "mkpub/layout.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

std::vector<std::uint8_t> makeQuillStream(const Layout& layout);

} // namespace zentrope::mkpub
