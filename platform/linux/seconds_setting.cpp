// A length of time kept in the settings store as a number of seconds.
#include "platform/linux/seconds_setting.h"

#include <cstdlib>

namespace zentrope {

std::chrono::milliseconds secondsSetting(SettingsStore& settings, const std::string& key, std::chrono::milliseconds fallback)
{
    const auto text = settings.read(key, "");
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(seconds > 0) || seconds > 86400)
        return fallback;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

} // namespace zentrope
