// The desktop shell: the program's own folder, the user's desktop folder, and
// opening a file, folder or address in the program the desktop uses for it.
#pragma once

#include "core/result.h"

#include <string>

namespace zentrope {

class Shell {
public:
    virtual ~Shell() = default;

    /// The folder holding the program; no trailing separator except at the
    /// root folder.
    virtual std::string applicationPath() = 0;

    /// The user's desktop folder, without a trailing separator; fails when
    /// the desktop cannot tell it.
    virtual Result<std::string> desktopFolder() = 0;

    /// Opens a path or an address with the desktop's default program. The
    /// target is handed over as one argument, never through a command shell.
    virtual Status open(const std::string& target) = 0;
};

} // namespace zentrope
