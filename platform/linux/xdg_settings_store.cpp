// The settings store on this machine.
#include "platform/linux/xdg_settings_store.h"

namespace zentrope {

// Every key is read and written in this one section of the ini file.
static constexpr const char* section = "Zentrope";

XdgSettingsStore::XdgSettingsStore() : m_file(userConfigurationFolder() + "/Kestrelon/settings.ini")
{ }

std::string XdgSettingsStore::read(const std::string& key, const std::string& defaultValue)
{
    // A key missing from the file yields defaultValue.
    return m_file.value(section, key).value_or(defaultValue);
}

Status XdgSettingsStore::write(const std::string& key, const std::string& text)
{
    return m_file.setValue(section, key, text);
}

} // namespace zentrope
