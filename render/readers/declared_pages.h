// The pages a Publisher document declares in its own page table, read
// without libmspub: libmspub reports only pages that hold shapes, so a
// complete document whose pages are empty would otherwise have no page.
#pragma once

#include "render/readers/publisher_records.h"

#include <librevenge-stream/librevenge-stream.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

/// The document chunk: the page size and the pages' sequence numbers in the
/// order of the document's page list (internal pages among them).
struct DocumentTable {
    double widthInches = 0;
    double heightInches = 0;
    std::vector<std::uint32_t> pageSequenceNumbers;
};

/// The document chunk at offset; nothing when it is damaged, or lacks its
/// page size or page list.
std::optional<DocumentTable> readDocumentTable(const Bytes& contents, std::uint32_t offset);

/// A page chunk: whether it is a master page, its shapes' sequence numbers
/// in its list's order, the master page it uses and the shape whose fill is
/// its background.
struct PageTable {
    bool isMaster = false;
    std::vector<std::uint32_t> shapes;
    std::optional<std::uint32_t> appliedMaster;
    std::optional<std::uint32_t> backgroundShape;
};

/// The page chunk at offset; nothing when it is damaged.
std::optional<PageTable> readPageTable(const Bytes& contents, std::uint32_t offset);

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
