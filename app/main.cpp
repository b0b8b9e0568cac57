// The program: builds the machine's platform layer, hands it to the main
// window's logic, runs the start-up sequence and shows the window.
#include "platform/linux/desktop_shell.h"
#include "platform/linux/file_registry.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/qt_clock.h"
#include "platform/linux/qt_dialogs.h"
#include "platform/linux/qt_main_window.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/linux/xdg_settings_store.h"
#include "shell/form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    // The platform objects are declared before platform and form, so C++ destroys form and
    // platform first and these objects after them, in reverse order of declaration.
    zentrope::QtMainWindow window;
    zentrope::QtDialogs dialogs(&window);
    zentrope::DesktopShell shell;
    zentrope::PosixFileSystem files;
    zentrope::XdgSettingsStore settings;
    zentrope::FileRegistry registry;
    // Printers and automation take their limits from settings, so settings has to be constructed
    // above them.
    zentrope::PrinterList printers(zentrope::printerLockDeadlineFromSettings(settings));
    zentrope::StandInAutomation automation(zentrope::deadlinesFromSettings(settings), zentrope::memoryCeilingFromSettings(settings));
    zentrope::QtClock clock;
    zentrope::StandardRandom random;
    zentrope::Platform platform{window, dialogs, shell, files, settings, registry, printers, automation, clock, random};

    zentrope::Form1 form(platform);
    // The window gets form as its event receiver before load and show, so the window's events
    // reach form from the moment it appears.
    window.setEvents(&form);
    form.load();
    window.show();
    // exec runs the Qt event loop until the application quits, and its return value becomes the
    // program's exit status.
    return application.exec();
}
