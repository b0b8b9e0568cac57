// The documents zentrope-convert takes from its arguments: each file as it
// is, each folder searched with every folder below it like the window's
// add-folder command.
#pragma once

#include "platform/file_system.h"

#include <string>
#include <vector>

namespace zentrope {

struct DocumentCollection {
    std::vector<std::string> documents; ///< absolute paths, in argument order
    std::vector<std::string> problems;  ///< one sentence per argument that names nothing
};

DocumentCollection collectDocuments(FileSystem& files, const std::vector<std::string>& inputs, const std::string& extension);

} // namespace zentrope
