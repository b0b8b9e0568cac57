// The documents zentrope-convert takes from its arguments: each file as it
// is, each folder searched with every folder below it like the window's
// add-folder command, and the paths of a list file.
#pragma once

#include "platform/file_system.h"

#include <istream>
#include <string>
#include <vector>

namespace zentrope {

struct FoundDocument {
    std::string path; ///< absolute
    std::string root; ///< the folder argument it was found under; empty for a file named directly
};

struct DocumentCollection {
    std::vector<FoundDocument> documents; ///< in the order found
    std::vector<std::string> problems;    ///< one sentence per argument that names nothing
};

DocumentCollection collectDocuments(FileSystem& files, const std::vector<std::string>& inputs, const std::string& extension);

/// The paths of a list, one a line or each ended by NUL, made absolute
/// against `currentFolder` without touching the file system: a list of a
/// million documents is read once, not checked path by path. Empty lines are
/// skipped.
std::vector<FoundDocument> listedDocuments(std::istream& list, bool nulSeparated, const std::string& currentFolder);

} // namespace zentrope
