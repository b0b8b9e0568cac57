// The list of printers installed for the current user.
#pragma once

#include "core/result.h"

#include <memory>
#include <string>
#include <vector>

namespace zentrope {

/// Held while one print job's settings are written and the job is handed
/// to the printer; released when it goes out of scope.
class PrinterSettingsLock {
public:
    virtual ~PrinterSettingsLock() = default;
};

class Printers {
public:
    virtual ~Printers() = default;

    /// Waits until no other program, window or worker is between writing the
    /// PDF printer's job settings and spooling its job, then holds that turn.
    virtual Result<std::unique_ptr<PrinterSettingsLock>> lockPrinterSettings() = 0;

    /// Every installed printer's name, in the order the platform lists them.
    virtual Result<std::vector<std::string>> installedPrinterNames() = 0;
};

} // namespace zentrope
