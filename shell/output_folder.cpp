// The output folder box.
#include "shell/output_folder.h"

#include "filelist/folder_walk.h"
#include "report/error_report.h"
#include "report/locations.h"
#include "core/paths.h"
#include "platform/file_queries.h"

namespace zentrope {

Status fillOutputFolder(Platform& platform)
{
    // The default is worked out first, so a desktop that cannot be told
    // fails the step even when the setting exists.
    auto desktop = TRY(GetDesktopFolder(platform.shell));
    platform.window.setOutputFolderText(platform.settings.read(locationSetting, desktop));
    return {};
}

void Text1_Change(Platform& platform)
{
    // The box has no report of its own: a store that cannot be written
    // keeps its previous value, and the next change tries again.
    (void)platform.settings.write(locationSetting, platform.window.outputFolderText());
}

void PushButton7_Click(Platform& platform)
{
    GuardedProcedure procedure(platform.dialogs, location::PushButton7_Click);
    std::string chosen;
    procedure.step(100, [&] {
        chosen = BrowseForFolder(platform.dialogs, "Please select folder:", platform.settings.read(lastFolderDotSetting, ""));
        return Status{};
    });
    if (chosen.empty())
        return;
    procedure.step(104, [&] { return platform.settings.write(lastFolderDotSetting, chosen); });
    // The box's change handler stores the new text as `Location`.
    procedure.step(106, [&] {
        platform.window.setOutputFolderText(withTrailingSeparator(chosen));
        return Status{};
    });
}

} // namespace zentrope
