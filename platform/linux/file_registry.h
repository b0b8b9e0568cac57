// The registry stand-in on this machine: keys are sections of the file
// Kestrelon/registry.ini in the user's configuration folder, so a value set
// by one process is read by the next reader at once.
#pragma once

#include "platform/linux/ini_file.h"
#include "platform/registry.h"

#include <map>

namespace zentrope {

class FileRegistry final : public Registry {
public:
    FileRegistry();
    explicit FileRegistry(std::string path);

    Result<KeyHandle> createKey(const std::string& subKey) override;
    Status setStringValue(KeyHandle key, const std::string& valueName, const std::string& data) override;
    Status closeKey(KeyHandle key) override;
    Result<std::string> readStringValue(const std::string& subKey, const std::string& valueName) override;

private:
    IniFile m_file;
    std::map<KeyHandle, std::string> m_openKeys;
    KeyHandle m_nextHandle = 1;
};

} // namespace zentrope
