// A small per-user file of sections holding named text values, shared by the
// settings store and the registry stand-in. Values round-trip every byte but
// NUL. Each change is written atomically (a temporary file in the same folder,
// flushed, then renamed over the old one) under a lock that orders writers of
// all processes (waited for at most ten seconds), so readers always see a
// whole file. A change that leaves the contents as they are writes nothing.
#pragma once

#include "core/result.h"

#include <map>
#include <optional>
#include <string>

namespace zentrope {

using IniSections = std::map<std::string, std::map<std::string, std::string>>;

class IniFile {
public:
    /// How far a change must have gone before it counts as made.
    enum class Durability {
        SurvivesCrash, ///< flushed to the disk, rename included
        Atomic,        ///< whole for every reader at once; a crash may lose it
    };

    explicit IniFile(std::string path, Durability durability = Durability::SurvivesCrash);

    const std::string& path() const { return m_path; }

    /// Everything the file holds; a missing, unreadable or damaged file gives
    /// what could be read of it, possibly nothing.
    IniSections read() const;

    /// Reads one value; none when the section or the value is missing.
    std::optional<std::string> value(const std::string& section, const std::string& name) const;

    /// Sets one value, creating the section as needed.
    Status setValue(const std::string& section, const std::string& name, const std::string& text);

    /// Creates the section when it is missing.
    Status addSection(const std::string& section);

    /// Removes one value; nothing happens when it is missing.
    Status removeValue(const std::string& section, const std::string& name);

private:
    template <typename Change> Status update(Change change);

    std::string m_path;
    Durability m_durability;
};

/// The per-user configuration folder: $XDG_CONFIG_HOME, or ~/.config.
std::string userConfigurationFolder();

} // namespace zentrope
