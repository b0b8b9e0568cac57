// The printers installed for the current user.
#include "platform/linux/printer_list.h"

#include "platform/linux/seconds_setting.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace zentrope {

static constexpr const char* printersSection = "Printers";

std::chrono::milliseconds printerLockDeadlineFromSettings(SettingsStore& settings)
{
    return secondsSetting(settings, "PrinterLockDeadlineSeconds", defaultPrinterLockDeadline);
}

PrinterList::PrinterList(std::chrono::milliseconds lockDeadline)
    : m_file(userConfigurationFolder() + "/Kestrelon/printers.ini")
    , m_lockDeadline(lockDeadline)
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

// The process holding a lock on the file open at `descriptor`, as the
// kernel lists it in /proc/locks ("1: FLOCK ADVISORY WRITE 1234 08:01:5678 0
// EOF"; waiters show "->" after the number); 0 when it is not listed.
pid_t lockHolder(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, file;
        long pid = 0;
        if (!(fields >> number >> kind >> advisory >> access >> pid >> file) || kind == "->")
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 && inode == status.st_ino
            && major == ::major(status.st_dev) && minor == ::minor(status.st_dev) && pid > 0)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string secondsText(std::chrono::milliseconds duration)
{
    std::ostringstream text;
    text << duration.count() / 1000.0 << (duration == std::chrono::seconds(1) ? " second" : " seconds");
    return text.str();
}

} // namespace

Result<std::unique_ptr<PrinterSettingsLock>> PrinterList::lockPrinterSettings()
{
    // Made beside the printer list, whose folder writing the list creates.
    TRY_STATUS(m_file.addSection(printersSection));
    const auto path = m_file.path() + ".spool-lock";
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return failure("The PDF printer's lock \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    // Polled rather than blocking, so that a holder that never lets go (a
    // program stopped with Ctrl-Z while it holds the lock) costs one document
    // its deadline instead of stalling every later one without a word.
    const auto deadline = std::chrono::steady_clock::now() + m_lockDeadline;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            auto reason = std::string(std::strerror(errno));
            ::close(descriptor);
            return failure("The PDF printer's lock \"" + path + "\" cannot be taken: " + reason + ".");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const pid_t holder = lockHolder(descriptor);
            ::close(descriptor);
            const std::string who = holder > 0 ? "process " + std::to_string(holder) : "another process";
            return failure("The PDF printer's lock \"" + path + "\" is held by " + who + " and was not released within "
                           + secondsText(m_lockDeadline) + " (setting PrinterLockDeadlineSeconds).");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(25));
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
