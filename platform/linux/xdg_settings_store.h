// The settings store on this machine: the section "Zentrope" of the file
// Kestrelon/settings.ini in the user's configuration folder.
#pragma once

#include "platform/linux/ini_file.h"
#include "platform/settings_store.h"

namespace zentrope {

class XdgSettingsStore final : public SettingsStore {
public:
    XdgSettingsStore();

    std::string read(const std::string& key, const std::string& defaultValue) override;
    Status write(const std::string& key, const std::string& text) override;

private:
    IniFile m_file;
};

} // namespace zentrope
