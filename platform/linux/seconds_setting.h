// A length of time kept in the settings store as a number of seconds.
#pragma once

#include "platform/settings_store.h"

#include <chrono>
#include <string>

namespace zentrope {

/// The setting `key` as a time (seconds, fractions allowed); `fallback`
/// when it is missing, not a number, not positive or longer than a day.
std::chrono::milliseconds secondsSetting(SettingsStore& settings, const std::string& key, std::chrono::milliseconds fallback);

} // namespace zentrope
