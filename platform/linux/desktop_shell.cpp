// The desktop shell on this machine.
#include "platform/linux/desktop_shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace zentrope {

std::string DesktopShell::applicationPath()
{
    return QCoreApplication::applicationDirPath().toStdString();
}

Result<std::string> DesktopShell::desktopFolder()
{
    auto desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir(desktop).exists())
        desktop = QDir::homePath();
    if (desktop.isEmpty())
        return failure("The desktop folder cannot be found: no home folder is set.");
    return desktop.toStdString();
}

Status DesktopShell::open(const std::string& target)
{
    // One argument, no shell: the target can never become a command.
    if (!QProcess::startDetached("xdg-open", {QString::fromStdString(target)}))
        return failure("\"" + target + "\" cannot be opened: xdg-open could not be started.");
    return {};
}

} // namespace zentrope
