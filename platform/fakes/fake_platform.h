// A whole platform of fakes, for tests of the program's logic. Any facility
// can be swapped for a real one by building the Platform by hand.
#pragma once

#include "platform/fakes/fake_automation.h"
#include "platform/fakes/fake_controls.h"
#include "platform/fakes/fake_services.h"
#include "platform/linux/posix_file_system.h"
#include "platform/platform.h"

namespace zentrope::fakes {

struct FakePlatform {
    FakePlatform()
    {
        window.onOutputFolderChanged = [this] {
            if (events)
                events->outputFolderChanged();
        };
    }

    CallLog log;
    FakeMainWindow window;
    FakeDialogs dialogs;
    FakeShell shell;
    PosixFileSystem files;
    FakeSettingsStore settings;
    FakeRegistry registry{log};
    FakePrinters printers{log};
    FakePublisherScript publisher;
    FakeAutomation automation{log, publisher};
    FakeClock clock;
    FakeRandom random;
    Platform platform{window, dialogs, shell, files, settings, registry, printers, automation, clock, random};
    /// Receives the window's change events once set.
    MainWindowEvents* events = nullptr;
};

} // namespace zentrope::fakes
