// The printers installed for the current user.
#include "platform/linux/printer_list.h"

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

Status PrinterList::install(const std::string& name, const std::string& port)
{
    return m_file.setValue(printersSection, name, port);
}

Status PrinterList::remove(const std::string& name)
{
    return m_file.removeValue(printersSection, name);
}

} // namespace zentrope
