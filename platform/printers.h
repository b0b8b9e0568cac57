// The list of printers installed for the current user.
#pragma once

#include "platform/result.h"

#include <string>
#include <vector>

namespace zentrope {

class Printers {
public:
    virtual ~Printers() = default;

    /// Every installed printer's name, in the order the platform lists them.
    virtual Result<std::vector<std::string>> installedPrinterNames() = 0;
};

} // namespace zentrope
