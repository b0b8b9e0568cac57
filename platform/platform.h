// Everything the program's logic reaches of the machine, gathered in one
// place that handlers take by reference.
#pragma once

#include "platform/automation.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/file_system.h"
#include "platform/printers.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

namespace zentrope {

struct Platform {
    MainWindowControl& window;
    Dialogs& dialogs;
    Shell& shell;
    FileSystem& files;
    SettingsStore& settings;
    Registry& registry;
    Printers& printers;
    Automation& automation;
    Clock& clock;
    Random& random;
};

} // namespace zentrope
