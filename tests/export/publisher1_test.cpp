// Printing one document on fakes: the order of the calls on the registry and
// on Publisher, and the reports of the failing steps.
#include "export/publisher1.h"
#include "report/locations.h"

#include "platform/fakes/fake_platform.h"

#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// The fixture keeps one fake platform for the whole test, so a test that loops over cases must
// clear its logs, dialogs and failures itself before each case.
struct Printing : ::testing::Test {
    fakes::FakePlatform fake;

    // Returns the line numbers from the error dialogs, in the order they were shown. A dialog
    // without the CRLF, location and "at line " marker fails the test but adds no number.
    std::vector<int> reportedLines() const
    {
        std::vector<int> lines;
        for (const auto& shown : fake.dialogs.messages) {
            const auto at = shown.text.find(std::string("\r\n") + location::PrintPDFByAppAndFilename + "at line ");
            EXPECT_NE(at, std::string::npos) << shown.text;
            if (at != std::string::npos)
                lines.push_back(std::stoi(shown.text.substr(shown.text.find("at line ", at) + 8)));
        }
        return lines;
    }
};

} // namespace

TEST_F(Printing, SettingsAreLockedWrittenAndClosedBeforeTheSwitchAndThePrinterIsRestoredAfterPrintOut)
{
    struct Case {
        const char* name;
        bool printOutFails;
        std::vector<int> reported;
    };
    // Both cases expect the same call log. A failing PrintOut still has the settings unlocked and
    // the printer restored after it, and only that step is reported.
    for (const Case& scenario : {Case{"printed", false, {}}, Case{"print fails", true, {126}}}) {
        SCOPED_TRACE(scenario.name);
        fake.log.clear();
        fake.dialogs.messages.clear();
        fake.publisher.failures.clear();
        if (scenario.printOutFails)
            fake.publisher.failures["printOut"] = "The printer is out of paper.";

        auto app = OpenPublisherDocument(fake.platform, "/docs/report.pub");
        ASSERT_TRUE(app.ok()) << app.error().description;
        const bool printed = PrintPDFByAppAndFilename(fake.platform, app.value(), "/out/report.pdf");

        // Lock, then write and close the registry key, all before the active printer is read and
        // switched. The unlock comes before the earlier printer is put back.
        const fakes::CallLog expected{
            "CreateObject Publisher.Application",
            "Open /docs/report.pub false true 1",
            "LockPrinterSettings",
            "RegCreateKey Software\\Kestrelon PDF Writer",
            "RegSetValue OutputFile=/out/report.pdf",
            "RegSetValue BypassSaveAs=1",
            "RegCloseKey",
            "ActivePrinter?",
            "ActivePrinter=Kestrelon PDF Writer",
            "PrintOut(-1,-1,\"\",-1,true) on Kestrelon PDF Writer",
            "UnlockPrinterSettings",
            "ActivePrinter=Office Printer",
        };
        EXPECT_EQ(fake.log, expected);
        EXPECT_EQ(printed, !scenario.printOutFails);
        EXPECT_EQ(reportedLines(), scenario.reported);
        // The test expects the hourglass pointer to still be set when the routine returns.
        EXPECT_EQ(fake.window.pointer(), MousePointer::Hourglass);
        // The job settings remain in the fake registry after the key is closed.
        EXPECT_EQ(fake.registry.keys["Software\\Kestrelon PDF Writer"]["OutputFile"], "/out/report.pdf");
        EXPECT_EQ(fake.registry.keys["Software\\Kestrelon PDF Writer"]["BypassSaveAs"], "1");
    }
}

TEST_F(Printing, WithoutApplicationOrPublicationStepsOfPublisherAreEachReportedOnceAndTheRoutineReturns)
{
    struct Case {
        const char* name;
        bool createApplication;
    };
    for (const Case& scenario : {Case{"no application", false}, Case{"nothing open", true}}) {
        SCOPED_TRACE(scenario.name);
        fake.dialogs.messages.clear();
        fake.registry.keys.clear();
        // A default-constructed reference is the "no application" case. In the second case an
        // application exists but no publication is open.
        ApplicationReference app;
        if (scenario.createApplication)
            app = fake.automation.createObject("Publisher.Application").value();

        PrintPDFByAppAndFilename(fake.platform, app, "/out/a.pdf");

        EXPECT_EQ(reportedLines(), (std::vector<int>{112, 114, 126, 132}));
        // The registry steps ran, unreported.
        EXPECT_EQ(fake.registry.keys["Software\\Kestrelon PDF Writer"]["OutputFile"], "/out/a.pdf");
        EXPECT_EQ(fake.registry.keys["Software\\Kestrelon PDF Writer"]["BypassSaveAs"], "1");
    }
}

TEST_F(Printing, OpenFailuresReachTheCallerAndLeaveNoInstance)
{
    // The publication cannot be opened even though the application is created, so instancesAlive
    // being 0 shows that the created instance was released.
    fake.publisher.unopenable["/docs/broken.pub"] = "\"/docs/broken.pub\" is not a Publisher document.";
    auto broken = OpenPublisherDocument(fake.platform, "/docs/broken.pub");
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().description, "\"/docs/broken.pub\" is not a Publisher document.");
    EXPECT_EQ(fake.publisher.instancesAlive, 0);

    fake.log.clear();
    // When creation itself fails, nothing runs after CreateObject. The error goes back to the
    // caller in the result and no dialog is shown.
    fake.publisher.failures["create"] = "\"Publisher.Application\" is not installed.";
    auto missing = OpenPublisherDocument(fake.platform, "/docs/report.pub");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().description, "\"Publisher.Application\" is not installed.");
    EXPECT_EQ(fake.log, fakes::CallLog{"CreateObject Publisher.Application"});
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(Printing, ASettingsLockThatCannotBeHadIsReportedAndNothingIsPrinted)
{
    // This reason string only has to appear inside the report text.
    const std::string reason = "The PDF printer's lock \"/cfg/printers.ini.spool-lock\" is held by process 4321.";
    fake.printers.lockFailure = reason;
    auto app = OpenPublisherDocument(fake.platform, "/docs/report.pub");
    ASSERT_TRUE(app.ok()) << app.error().description;
    // The log is cleared after opening, so anything logged later comes from the printing routine
    // alone.
    fake.log.clear();

    const bool printed = PrintPDFByAppAndFilename(fake.platform, app.value(), "/out/report.pdf");

    EXPECT_FALSE(printed);
    EXPECT_EQ(reportedLines(), std::vector<int>{100});
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_NE(fake.dialogs.messages[0].text.find(reason), std::string::npos) << fake.dialogs.messages[0].text;
    // Neither the job settings nor the publication's printer were touched.
    EXPECT_TRUE(fake.log.empty()) << fake.log.front();
    // The streamed log.front() is only evaluated when the check fails, which means the log is not
    // empty, so front() is valid there.
    EXPECT_TRUE(fake.registry.keys.empty());
}
