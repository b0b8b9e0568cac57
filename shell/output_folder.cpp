// The output folder box.
#include "shell/output_folder.h"

#include "shell/paths.h"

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

} // namespace zentrope
