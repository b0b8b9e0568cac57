// A tagged PDF's logical structure (structure/structure_tree.h) written as
// libqpdf objects: the catalog's StructTreeRoot with its ParentTree, each
// page's StructParents and tab order, and the catalog's MarkInfo and
// viewer preferences.
#pragma once

#include "render/structure/structure_tree.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <vector>

namespace zentrope::render {

/// Writes tree into pdf, whose pages (in order) are the tree's pages and
/// annotations their annotations by page. Elements that own no content
/// are left out. Throws what libqpdf throws.
void addStructureTree(QPDF& pdf, const StructureTree& tree, const std::vector<QPDFObjectHandle>& pages,
                      const std::vector<std::vector<QPDFObjectHandle>>& annotations);

} // namespace zentrope::render
