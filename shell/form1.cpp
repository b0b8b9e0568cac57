// The main window's logic.
#include "shell/form1.h"

#include "shell/error_report.h"
#include "shell/output_folder.h"
#include "shell/start_up.h"

namespace zentrope {

Form1::Form1(Platform& platform)
    : m_platform(platform)
{
}

void Form1::load()
{
    Form_Load(m_platform);
}

void Form1::clicked(PushButton button)
{
    switch (button) {
    case PushButton::Help:
        PushButton3_Click();
        break;
    case PushButton::AddFiles:
    case PushButton::StartExport:
    case PushButton::AddFolder:
    case PushButton::ClearList:
    case PushButton::LoadSamples:
    case PushButton::BrowseOutput:
        break;
    }
}

void Form1::PushButton3_Click()
{
    GuardedProcedure procedure(m_platform.dialogs, "in Quorvane2021/08/31.Form1.PushButton3_Click ");
    procedure.step(100, [&] {
        m_platform.dialogs.messageBox("Anti-virus programs can interfere with exporting to PDF.",
                                      MessageButtons::Ok, MessageIcon::None);
        return Status {};
    });
}

void Form1::mouseMoved(HoverArea area)
{
    auto& window = m_platform.window;
    if (window.pointer() == MousePointer::Hourglass)
        return;
    window.setPointer(area == HoverArea::Button ? MousePointer::Custom : MousePointer::Default);
}

void Form1::outputFolderChanged()
{
    Text1_Change(m_platform);
}

void Form1::listDoubleClicked() { }
void Form1::listKeyDown(int) { }
void Form1::listPressed() { }
void Form1::listItemClicked() { }
void Form1::listMouseMoved(int, int) { }
void Form1::listReleased() { }

bool Form1::acceptsDrop(const std::optional<std::vector<std::string>>& paths)
{
    return paths.has_value();
}

void Form1::dropped(const std::vector<std::string>&) { }

} // namespace zentrope
