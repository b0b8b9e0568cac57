// The documents zentrope-convert takes from its arguments.
#include "convert/document_collection.h"

#include "convert/windowless_clock.h"
#include "filelist/folder_files.h"
#include "platform/file_queries.h"

#include <cstdlib>

namespace zentrope {

static std::string absolutePath(const std::string& path)
{
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        std::string absolute = resolved;
        std::free(resolved);
        return absolute;
    }
    return path;
}

DocumentCollection collectDocuments(FileSystem& files, const std::vector<std::string>& inputs, const std::string& extension)
{
    DocumentCollection collection;
    WindowlessClock clock;
    for (const auto& input : inputs) {
        if (!FileExists(files, input)) {
            collection.problems.push_back("\"" + input + "\" does not exist.");
            continue;
        }
        const auto path = absolutePath(input);
        if (!FolderExists(files, path)) {
            collection.documents.push_back(path);
            continue;
        }
        ForEachFileBelow(
            files, clock, path, "*." + extension,
            [&](const std::string& document) { collection.documents.push_back(document); },
            [&](const Error& error) { collection.problems.push_back(error.description); },
            [&](int, const Error& error) { collection.problems.push_back(error.description); });
    }
    return collection;
}

} // namespace zentrope
