// The files of a folder tree, appended to the list.
#include "filelist/folder_files.h"

#include "filelist/file_list.h"
#include "filelist/file_listing.h"
#include "filelist/folder_walk.h"
#include "report/error_report.h"
#include "report/locations.h"

namespace zentrope {

static constexpr std::uint32_t hiddenRegularFile = HiddenAttribute | ArchiveAttribute;

void AppendFilesBelow(Platform& platform, const std::string& folder, const std::string& pattern,
                      const std::function<void(const Error&)>& reportFailure)
{
    auto& list = platform.window.fileList();
    const WalkFailure walkFailed = [&](int line, const Error& error) {
        ShowErrorReport(platform.dialogs, location::GetSubDirectories2016, line, error.description);
    };
    ForEachFileBelow(
        platform.files, platform.clock, folder, pattern, [&](const std::string& path) { Append(list, path); }, reportFailure, walkFailed);
}

void ForEachFileBelow(FileSystem& files, Clock& clock, const std::string& folder, const std::string& pattern,
                      const std::function<void(const std::string&)>& found, const std::function<void(const Error&)>& reportFailure,
                      const WalkFailure& walkFailed)
{
    FolderList folders{folder + FileSystem::separator};
    GetSubDirectories2016(files, clock, folders, true, walkFailed);
    for (const auto& entry : folders) {
        const auto folderPath = entry.substr(0, entry.size() - 1);
        const auto names = GetFilesInFolder(files, folderPath, pattern);
        for (int index = 1; index <= names.upperBound(); ++index) {
            const auto& name = names[index];
            if (name.starts_with('~'))
                continue;
            const auto path = folderPath + FileSystem::separator + name;
            if (!IsExistingFile(files, path))
                continue;
            auto attributes = files.attributes(path);
            if (!attributes) {
                reportFailure(attributes.error());
                continue;
            }
            if (attributes.value() == hiddenRegularFile)
                continue;
            found(RemoveDoubleBackslashes(path));
        }
    }
}

} // namespace zentrope
