// The printers installed for the current user on this machine: the sections
// of Kestrelon/printers.ini in the user's configuration folder, each printer
// with its port.
#pragma once

#include "platform/linux/ini_file.h"
#include "platform/printers.h"

namespace zentrope {

class PrinterList final : public Printers {
public:
    PrinterList();

    Result<std::vector<std::string>> installedPrinterNames() override;
    Result<std::unique_ptr<PrinterSettingsLock>> lockPrinterSettings() override;

    /// Installs a printer, or updates its port when it is installed already.
    Status install(const std::string& name, const std::string& port);

    /// Removes a printer; nothing happens when it is not installed.
    Status remove(const std::string& name);

private:
    IniFile m_file;
};

} // namespace zentrope
