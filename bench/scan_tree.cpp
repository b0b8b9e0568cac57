// Benchmark: the add-folder scan of a whole tree, as the window runs it
// (real file list offscreen, real event-loop yields), for timing beside
// `find` on the same tree. Usage: zentrope-scan-bench FOLDER [PATTERN]
#include "filelist/folder_files.h"
#include "platform/fakes/fake_platform.h"
#include "platform/linux/qt_clock.h"
#include "platform/linux/qt_main_window.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [PATTERN]\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    zentrope::QtMainWindow window;
    zentrope::QtClock clock;
    zentrope::fakes::FakePlatform fake;
    zentrope::Platform platform{window,        fake.dialogs,  fake.shell,      fake.files, fake.settings,
                                fake.registry, fake.printers, fake.automation, clock,      fake.random};
    window.show();
    zentrope::AppendFilesBelow(platform, argv[1], argc > 2 ? argv[2] : "*.*",
                               [](const zentrope::Error& error) { std::fprintf(stderr, "%s\n", error.description.c_str()); });
    std::printf("%d files\n", window.fileList().count());
    return 0;
}
