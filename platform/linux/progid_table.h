// The ProgID table: which program serves each automation class for the
// current user, kept in Kestrelon/progids.ini in the user's configuration
// folder and filled by the set-up command.
#pragma once

#include "platform/linux/ini_file.h"

namespace zentrope {

class ProgIdTable {
public:
    ProgIdTable();

    /// The program registered for `progId`; fails, saying so, when none is.
    Result<std::string> serverOf(const std::string& progId) const;

    /// Registers (or re-registers) the program serving `progId`.
    Status registerServer(const std::string& progId, const std::string& programPath);

private:
    IniFile m_file;
};

} // namespace zentrope
