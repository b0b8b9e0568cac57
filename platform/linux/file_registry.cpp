// The registry stand-in.
#include "platform/linux/file_registry.h"

namespace zentrope {

FileRegistry::FileRegistry() : FileRegistry(userConfigurationFolder() + "/Kestrelon/registry.ini")
{ }

FileRegistry::FileRegistry(std::string path)
    // The printer reads a job's settings moments after they are written, and
    // every job writes them anew: flushing each to the disk would only slow
    // the export down, so writes are atomic but not flushed.
    : m_file(std::move(path), IniFile::Durability::Atomic)
{ }

Result<Registry::KeyHandle> FileRegistry::createKey(const std::string& subKey)
{
    TRY_STATUS(m_file.addSection(subKey));
    auto handle = m_nextHandle++;
    m_openKeys[handle] = subKey;
    return handle;
}

Status FileRegistry::setStringValue(KeyHandle key, const std::string& valueName, const std::string& data)
{
    auto found = m_openKeys.find(key);
    if (found == m_openKeys.end())
        return failure("The registry key is not open.");
    return m_file.setValue(found->second, valueName, data);
}

Status FileRegistry::closeKey(KeyHandle key)
{
    if (m_openKeys.erase(key) == 0)
        return failure("The registry key is not open.");
    return {};
}

Result<std::string> FileRegistry::readStringValue(const std::string& subKey, const std::string& valueName)
{
    if (auto value = m_file.value(subKey, valueName))
        return *value;
    return failure("The registry value \"" + valueName + "\" under \"" + subKey + "\" does not exist.");
}

} // namespace zentrope
