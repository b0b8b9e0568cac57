// The per-user settings store: text values addressed by key, all under the
// program's one application and section.
#pragma once

#include "core/result.h"

#include <string>

namespace zentrope {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The stored text, or `defaultValue` when the key is missing. A key that
    /// holds the empty text reads as the empty text. Never fails: a store that
    /// cannot be read gives the defaults.
    virtual std::string read(const std::string& key, const std::string& defaultValue) = 0;

    /// Stores the text at once; the value survives a crash right after.
    virtual Status write(const std::string& key, const std::string& text) = 0;
};

} // namespace zentrope
