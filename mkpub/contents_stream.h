// The Contents stream: the document's page size and page list, each page's
// shapes, the text and table links of shapes, and the sheet it is printed on,
// as chunks found through a directory in the stream's trailer.
#pragma once

#include "mkpub/document.h"
#include "mkpub/layout.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

std::vector<std::uint8_t> makeContentsStream(const Document& document, const Layout& layout);

} // namespace zentrope::mkpub
