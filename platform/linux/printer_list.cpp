// The printers installed for the current user.
#include "platform/linux/printer_list.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zentrope {

static constexpr const char* printersSection = "Printers";

PrinterList::PrinterList()
    : m_file(userConfigurationFolder() + "/Kestrelon/printers.ini")
{
}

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

// An exclusive lock on a per-user file, shared by every process of the user.
class FileLock final : public PrinterSettingsLock {
public:
    explicit FileLock(int descriptor) : m_descriptor(descriptor) { }
    ~FileLock() override { ::close(m_descriptor); }

private:
    int m_descriptor;
};

} // namespace

Result<std::unique_ptr<PrinterSettingsLock>> PrinterList::lockPrinterSettings()
{
    // Made beside the printer list, whose folder writing the list creates.
    TRY_STATUS(m_file.addSection(printersSection));
    const auto path = m_file.path() + ".spool-lock";
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return failure("The PDF printer's lock \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    while (::flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            auto reason = std::string(std::strerror(errno));
            ::close(descriptor);
            return failure("The PDF printer's lock \"" + path + "\" cannot be taken: " + reason + ".");
        }
    }
    return std::unique_ptr<PrinterSettingsLock>(std::make_unique<FileLock>(descriptor));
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
