// Dropping files and folders on the list.
#include "filelist/drag_and_drop.h"

#include "filelist/file_list.h"
#include "filelist/folder_files.h"

namespace zentrope {

bool ListView1_OLEDragOver(const std::optional<std::vector<std::string>>& paths)
{
    return paths.has_value();
}

static bool isFolder(FileSystem& files, const std::string& path)
{
    auto attributes = files.attributes(path);
    return attributes && (attributes.value() & DirectoryAttribute);
}

void ListView1_OLEDragDrop(Platform& platform, const std::vector<std::string>& paths)
{
    for (const auto& path : paths) {
        if (!isFolder(platform.files, path)) {
            Append(platform.window.fileList(), path);
            continue;
        }
        // A file that vanishes while its folder is walked is simply left out.
        AppendFilesBelow(platform, path, "*.*", [](const Error&) {});
    }
}

} // namespace zentrope
