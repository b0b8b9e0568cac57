// The printers installed for the current user on this machine: the sections
// of Kestrelon/printers.ini in the user's configuration folder, each printer
// with its port.
#pragma once

#include "platform/linux/ini_file.h"
#include "platform/printers.h"
#include "platform/settings_store.h"

#include <chrono>

namespace zentrope {

/// How long a job waits for the printer settings' lock by default.
inline constexpr std::chrono::milliseconds defaultPrinterLockDeadline{300'000};

/// The lock deadline stored in the settings ("PrinterLockDeadlineSeconds"),
/// or the default when it is missing or not a positive number.
std::chrono::milliseconds printerLockDeadlineFromSettings(SettingsStore& settings);

class PrinterList final : public Printers {
public:
    explicit PrinterList(std::chrono::milliseconds lockDeadline = defaultPrinterLockDeadline);

    Result<std::vector<std::string>> installedPrinterNames() override;
    /// Waits at most the lock deadline; then fails naming the lock file and,
    /// where the system tells, the process that holds it.
    Result<std::unique_ptr<PrinterSettingsLock>> lockPrinterSettings() override;

    /// Installs a printer, or updates its port when it is installed already.
    Status install(const std::string& name, const std::string& port);

    /// Removes a printer; nothing happens when it is not installed.
    Status remove(const std::string& name);

private:
    IniFile m_file;
    std::chrono::milliseconds m_lockDeadline;
};

} // namespace zentrope
