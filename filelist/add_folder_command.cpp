// The add-folder command.
#include "filelist/add_folder_command.h"

#include "filelist/folder_files.h"
#include "filelist/folder_walk.h"
#include "report/error_report.h"
#include "report/locations.h"

namespace zentrope {

static constexpr const char* prompt
    = "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)";

void PushButton4_Click(Platform& platform)
{
    GuardedProcedure procedure(platform.dialogs, location::PushButton4_Click);
    std::string extension;
    std::string folder;

    procedure.step(100, [&] {
        extension = platform.dialogs.inputBox(prompt, platform.settings.read(extensionSetting, "pub"));
        return Status{};
    });
    if (extension.empty())
        return;
    procedure.step(102, [&] { return platform.settings.write(extensionSetting, extension); });
    procedure.step(104, [&] {
        folder = BrowseForFolder(platform.dialogs, "Please select folder:", platform.settings.read(lastFolderSetting, ""));
        return Status{};
    });
    if (folder.empty())
        return;
    procedure.step(106, [&] { return platform.settings.write(lastFolderSetting, folder); });
    procedure.step(108, [&] {
        platform.window.setPointer(MousePointer::Hourglass);
        return Status{};
    });
    procedure.step(110, [&] {
        AppendFilesBelow(platform, folder, "*." + extension, [&](const Error& error) { procedure.report(110, error); });
        return Status{};
    });
    procedure.step(112, [&] {
        platform.window.setPointer(MousePointer::Default);
        return Status{};
    });
}

} // namespace zentrope
