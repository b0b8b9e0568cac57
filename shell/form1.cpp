// The main window's logic.
#include "shell/form1.h"

#include "filelist/add_files_command.h"
#include "filelist/add_folder_command.h"
#include "filelist/drag_and_drop.h"
#include "filelist/list_editing.h"
#include "report/error_report.h"
#include "report/locations.h"
#include "shell/output_folder.h"
#include "shell/sample_files.h"
#include "shell/start_up.h"

namespace zentrope {

// The reordering helper gets the window and shell of this same platform, so the list events below
// act on this form's window.
Form1::Form1(Platform& platform) : m_platform(platform), m_reordering(platform.window, platform.shell)
{ }

void Form1::load()
{
    Form_Load(m_platform);
}

void Form1::clicked(PushButton button)
{
    // Each button goes to one handler. Only the export button also gets m_export, which lives as
    // long as the form, so the same export state is shared across clicks.
    switch (button) {
    case PushButton::AddFiles:
        PushButton1_Click(m_platform);
        break;
    case PushButton::Help:
        PushButton3_Click();
        break;
    case PushButton::AddFolder:
        PushButton4_Click(m_platform);
        break;
    case PushButton::ClearList:
        PushButton5_Click(m_platform);
        break;
    case PushButton::LoadSamples:
        PushButton6_Click(m_platform);
        break;
    case PushButton::BrowseOutput:
        PushButton7_Click(m_platform);
        break;
    case PushButton::StartExport:
        PushButton2_Click(m_platform, m_export);
        break;
    }
}

void Form1::PushButton3_Click()
{
    GuardedProcedure procedure(m_platform.dialogs, location::PushButton3_Click);
    // The lambda always returns an empty Status; showing the message box is the step's only work.
    procedure.step(100, [&] {
        m_platform.dialogs.messageBox("Anti-virus programs can interfere with exporting to PDF.", MessageButtons::Ok, MessageIcon::None);
        return Status{};
    });
}

void Form1::mouseMoved(HoverArea area)
{
    auto& window = m_platform.window;
    // While the hourglass shows, hovering leaves it in place, so a busy pointer is not replaced
    // when the mouse crosses a button.
    if (window.pointer() == MousePointer::Hourglass)
        return;
    window.setPointer(area == HoverArea::Button ? MousePointer::Custom : MousePointer::Default);
}

void Form1::outputFolderChanged()
{
    // The box's text is stored on every change, not only when the window closes.
    Text1_Change(m_platform);
}

void Form1::listDoubleClicked()
{
    ListView1_DblClick(m_platform.window);
}

void Form1::listKeyDown(int keyCode)
{
    ListView1_KeyDown(m_platform.window, keyCode);
}

void Form1::listPressed()
{
    // Press, item click, move and release all go to the one m_reordering, which receives them in
    // the order the window reports them.
    m_reordering.ListView1_MouseDown();
}

void Form1::listItemClicked()
{
    m_reordering.ListView1_ItemClick();
}

void Form1::listMouseMoved(int x, int y)
{
    m_reordering.ListView1_MouseMove(x, y);
}

void Form1::listReleased()
{
    m_reordering.ListView1_MouseUp();
}

bool Form1::acceptsDrop(const std::optional<std::vector<std::string>>& paths)
{
    // The paths are optional; what an absent list means is decided by ListView1_OLEDragOver.
    return ListView1_OLEDragOver(paths);
}

void Form1::dropped(const std::vector<std::string>& paths)
{
    ListView1_OLEDragDrop(m_platform, paths);
}

} // namespace zentrope
