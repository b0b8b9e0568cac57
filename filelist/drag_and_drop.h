// Files and folders dragged from a file manager onto the list.
#pragma once

#include "platform/platform.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrope {

/// Whether a drag may be dropped: only one that carries a list of files
/// (`paths` none: anything else).
bool ListView1_OLEDragOver(const std::optional<std::vector<std::string>>& paths);

/// Appends the dropped paths in order: a file as it is, a folder as every
/// file of its tree, of any type.
void ListView1_OLEDragDrop(Platform& platform, const std::vector<std::string>& paths);

} // namespace zentrope
