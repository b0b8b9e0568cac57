// Removing documents from the list.
#include "filelist/list_editing.h"

#include "report/error_report.h"
#include "report/locations.h"

namespace zentrope {

void ListView1_DblClick(MainWindowControl& window)
{
    // Delete comes through here too, so this one check keeps both gestures from acting while the
    // window is busy.
    if (window.pointer() == MousePointer::Hourglass)
        return;
    auto& list = window.fileList();
    if (list.count() == 0)
        return;
    // With no current item, nothing is removed.
    if (auto current = list.selectedPosition())
        list.remove(*current);
}

void ListView1_KeyDown(MainWindowControl& window, int keyCode)
{
    if (keyCode != DeleteKeyCode)
        return;
    ListView1_DblClick(window);
}

void PushButton5_Click(Platform& platform)
{
    GuardedProcedure procedure(platform.dialogs, location::PushButton5_Click);
    // The busy check comes after the procedure is set up, so a busy window returns before step 102
    // runs.
    if (platform.window.pointer() == MousePointer::Hourglass)
        return;
    procedure.step(102, [&] {
        platform.window.fileList().clear();
        return Status{};
    });
}

} // namespace zentrope
