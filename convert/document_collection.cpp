// The documents zentrope-convert takes from its arguments.
#include "convert/document_collection.h"

#include "convert/windowless_clock.h"
#include "core/paths.h"
#include "filelist/folder_files.h"
#include "platform/file_queries.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace zentrope {

static std::string absolutePath(const std::string& path)
{
    // realpath resolves links and "." and ".." against the current folder and returns memory that
    // must be freed, hence the free. When it fails, the path is returned as given.
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        std::string absolute = resolved;
        std::free(resolved);
        return absolute;
    }
    return path;
}

// Why an argument names nothing: missing, a link that leads nowhere or in a
// circle, or a path that cannot be passed.
static std::string missingInputProblem(const std::string& input)
{
    const auto quoted = "\"" + input + "\"";
    struct stat status { };
    // stat follows links. An ENOENT from it, with lstat still finding a link, means the link's
    // target is missing. ELOOP means a cycle of links, and any other errno is reported by its
    // text.
    if (::stat(input.c_str(), &status) == 0 || errno == ENOENT) {
        if (::lstat(input.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            return quoted + " is a symbolic link to something that does not exist.";
        return quoted + " does not exist.";
    }
    if (errno == ELOOP)
        return quoted + " is a loop of symbolic links that never reaches a file.";
    return quoted + " cannot be reached: " + std::strerror(errno) + ".";
}

DocumentCollection collectDocuments(FileSystem& files, const std::vector<std::string>& inputs, const std::string& extension)
{
    DocumentCollection collection;
    WindowlessClock clock;
    for (const auto& input : inputs) {
        // A missing argument is noted and skipped, and the remaining arguments are still
        // collected.
        if (!FileExists(files, input)) {
            collection.problems.push_back(missingInputProblem(input));
            continue;
        }
        // Folder roots are resolved as well, so every document found below one carries that same
        // absolute prefix for --keep-tree to strip.
        const auto path = absolutePath(input);
        if (!FolderExists(files, path)) {
            collection.documents.push_back({path, ""});
            continue;
        }
        // The pattern is "*." followed by the extension, for example "*.pub". Search errors become
        // problems and do not stop the collection.
        ForEachFileBelow(
            files, clock, path, "*." + extension,
            [&](const std::string& document) {
                collection.documents.push_back({document, path});
            },
            [&](const Error& error) { collection.problems.push_back(error.description); },
            [&](int, const Error& error) { collection.problems.push_back(error.description); });
    }
    return collection;
}

std::vector<FoundDocument> listedDocuments(std::istream& list, bool nulSeparated, const std::string& currentFolder)
{
    std::vector<FoundDocument> documents;
    std::string line;
    while (std::getline(list, line, nulSeparated ? '\0' : '\n')) {
        if (line.empty())
            continue;
        // A line that begins with the separator is kept as it is; any other line is joined to
        // currentFolder.
        documents.push_back({line[0] == pathSeparator ? line : withTrailingSeparator(currentFolder) + line, ""});
    }
    return documents;
}

} // namespace zentrope
