// The ProgID table.
#include "platform/linux/progid_table.h"

namespace zentrope {

static constexpr const char* serversSection = "Servers";

// The table's path is fixed at construction from the user's configuration folder.
ProgIdTable::ProgIdTable() : m_file(userConfigurationFolder() + "/Kestrelon/progids.ini")
{ }

Result<std::string> ProgIdTable::serverOf(const std::string& progId) const
{
    auto program = m_file.value(serversSection, progId);
    // A key set to an empty value counts as unregistered, the same as a missing key.
    if (!program || program->empty())
        return failure("no program is registered for it in \"" + m_file.path() + "\"");
    return *program;
}

Status ProgIdTable::registerServer(const std::string& progId, const std::string& programPath)
{
    return m_file.setValue(serversSection, progId, programPath);
}

} // namespace zentrope
