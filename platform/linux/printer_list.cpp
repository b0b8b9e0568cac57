// The printers installed for the current user.
#include "platform/linux/printer_list.h"

#include "platform/linux/file_lock.h"
#include "platform/linux/seconds_setting.h"

namespace zentrope {

// The one section that the listing, install, remove and the lock's addSection all use.
static constexpr const char* printersSection = "Printers";

// Parsing and the fallback to the five-minute default are left to secondsSetting.
std::chrono::milliseconds printerLockDeadlineFromSettings(SettingsStore& settings)
{
    return secondsSetting(settings, "PrinterLockDeadlineSeconds", defaultPrinterLockDeadline);
}

// The list's path is fixed at construction from the user's configuration folder.
PrinterList::PrinterList(std::chrono::milliseconds lockDeadline)
    : m_file(userConfigurationFolder() + "/Kestrelon/printers.ini"), m_lockDeadline(lockDeadline)
{ }

// A missing Printers section gives an empty list rather than a failure, and each printer's port is
// ignored here.
Result<std::vector<std::string>> PrinterList::installedPrinterNames()
{
    std::vector<std::string> names;
    auto sections = m_file.read();
    if (auto printers = sections.find(printersSection); printers != sections.end()) {
        for (const auto& [name, port] : printers->second)
            names.push_back(name);
    }
    return names;
}

namespace {

// The turn of one print job, held as long as it lives.
class FileLock final : public PrinterSettingsLock {
public:
    // Owning the ExclusiveFileLock ties the lock's release to the life of the returned
    // PrinterSettingsLock.
    explicit FileLock(ExclusiveFileLock lock) : m_lock(std::move(lock)) { }

private:
    ExclusiveFileLock m_lock;
};

} // namespace

Result<std::unique_ptr<PrinterSettingsLock>> PrinterList::lockPrinterSettings()
{
    // Made beside the printer list, whose folder writing the list creates.
    TRY_STATUS(m_file.addSection(printersSection));
    // The lock file is printers.ini.spool-lock; TRY returns the failure from take when the
    // deadline passes.
    auto lock = TRY(ExclusiveFileLock::take(m_file.path() + ".spool-lock", m_lockDeadline, "The PDF printer's lock",
                                            " (setting PrinterLockDeadlineSeconds)"));
    return std::unique_ptr<PrinterSettingsLock>(std::make_unique<FileLock>(std::move(lock)));
}

Status PrinterList::install(const std::string& name, const std::string& port)
{
    return m_file.setValue(printersSection, name, port);
}

Status PrinterList::remove(const std::string& name)
{
    return m_file.removeValue(printersSection, name);
}

} // namespace zentrope
