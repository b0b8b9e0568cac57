// The start-up sequence.
#include "shell/start_up.h"

#include "export/is_installed.h"
#include "filelist/file_list.h"
#include "shell/application_title.h"
#include "core/build_settings.h"
#include "report/error_report.h"
#include "report/locations.h"
#include "shell/output_folder.h"
#include "platform/file_queries.h"
#include "shell/sample_files.h"

namespace zentrope {

void Form_Load(Platform& platform)
{
    GuardedProcedure procedure(platform.dialogs, location::Form_Load);
    auto& window = platform.window;
    // The hand cursor is optional: it is loaded only when procedure.test reports that this file
    // exists, and a missing file skips the step without failing.
    const auto handCursor = platform.shell.applicationPath() + "/HAND-M.CUR";

    procedure.step(100, [&] { return ApplySkin(platform); });
    procedure.step(104, [&] {
        window.setCaption(productTitle);
        window.setProgramIcon();
        SetApplicationTitle(platform.dialogs);
        return Status{};
    });
    if (procedure.test(106, [&] { return Result<bool>(FileExists(platform.files, handCursor)); }))
        procedure.step(108, [&] { return window.loadMouseIcon(handCursor); });
    procedure.step(110, [&]() -> Status {
        TRY_STATUS(OpenHomePageAtRandom(platform));
        // The sample list is captured only while the Snapshot setting is empty, so the samples
        // folder is recorded on the first start and then left alone.
        if (platform.settings.read(snapshotSetting, "").empty())
            TRY_STATUS(CaptureSampleFiles(platform));
        return {};
    });
    procedure.step(128, [&] {
        window.fileList().addColumn(fileListColumnHeader);
        return Status{};
    });
    procedure.step(130, [&] {
        // The width applies to column 1, the column added in the step before, so these two steps
        // must stay in this order.
        window.fileList().setColumnWidth(1, fileListColumnWidthTwips);
        return Status{};
    });
    procedure.step(132, [&] { return fillOutputFolder(platform); });
    procedure.step(134, [&] {
        CheckPublisherInstalled(platform);
        return Status{};
    });
    procedure.step(134, [&] { return CheckPdfPrinterInstalled(platform); });
}

Status ApplySkin(Platform& platform)
{
    const auto skin = platform.shell.applicationPath() + "/x/o.cjs";
    // A missing skin file counts as success, so the program starts with its plain look.
    if (!platform.files.isExistingFile(skin))
        return {};
    return platform.window.applySkin(skin);
}

Status OpenHomePageAtRandom(Platform& platform)
{
    platform.random.seed(platform.clock.secondsSinceMidnight());
    // If next() gives a value in [0, 1), draw runs from 1 to 100 and only 7 opens the page; for
    // example 0.064 gives 6 + 1 = 7. Seeding with the seconds since midnight makes two starts in
    // the same second draw alike.
    const int draw = static_cast<int>(platform.random.next() * 100) + 1;
    if (draw == 7)
        (void)platform.shell.open(build_settings::homePage);
    return {};
}

} // namespace zentrope
