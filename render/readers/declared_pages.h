// The pages a Publisher document declares in its own page table, read
// without libmspub: libmspub reports only pages that hold shapes, so a
// complete document whose pages are empty would otherwise have no page.
#pragma once

#include <librevenge-stream/librevenge-stream.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace zentrope::render {

/// A page the document's page table lists: its size in inches and how many
/// shapes its page chunk names.
struct DeclaredPage {
    double widthInches = 0;
    double heightInches = 0;
    std::size_t shapeCount = 0;
};

/// Reads the page table of a `Contents` stream in the 2003-and-later layout:
/// the pages the document chunk lists, in order, each at the document's page
/// size (master pages, internal pages and listed chunks that are not pages
/// left out, as libmspub leaves them out). Returns nothing unless the whole
/// structure checks out: the layout's mark, the trailer, the directory and
/// every record read lie within their bounds, the document chunk with its
/// page size and page list is found, and every listed page has a chunk in
/// the directory. A document that lists no page gives an empty list.
std::optional<std::vector<DeclaredPage>> readDeclaredPages(librevenge::RVNGInputStream& contents);

} // namespace zentrope::render
