// The error report's message and the resumption of guarded procedures.
#include "report/error_report.h"

#include "platform/fakes/fake_controls.h"
#include "core/build_settings.h"

#include <gtest/gtest.h>

using namespace zentrope;

TEST(ErrorReport, MessageIsComposedInItsExactOrder)
{
    EXPECT_EQ(errorReportText("Invalid procedure call or argument", "in Quorvane2021/08/31.Form1.Form_Load ", 132, "help@example.org"),
              "Invalid procedure call or argument\r\nin Quorvane2021/08/31.Form1.Form_Load at line 132\r\r"
              "Please email screenshot of this message to help@example.org");
}

TEST(ErrorReport, BoxIsAWarningTitledApplicationErrorWithTheBuildsAddress)
{
    fakes::FakeDialogs dialogs;
    // This application title must not become the box's title, which is expected below to stay
    // "Application Error".
    dialogs.setApplicationTitle("Zentrope");
    // The arguments come in a different order from errorReportText's (location, line, message) and
    // carry no address, so the text must use the build's support address.
    ShowErrorReport(dialogs, "in Quorvane2021/08/31.Form1.PushButton3_Click ", 100, "Out of memory");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const auto& shown = dialogs.messages[0];
    EXPECT_EQ(shown.title, "Application Error");
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    EXPECT_EQ(shown.text,
              errorReportText("Out of memory", "in Quorvane2021/08/31.Form1.PushButton3_Click ", 100, build_settings::supportAddress));
}

TEST(GuardedProcedure, AFailingStepIsReportedOnceAndTheNextStepRuns)
{
    fakes::FakeDialogs dialogs;
    GuardedProcedure procedure(dialogs, "in Test.Module.Procedure ");
    std::vector<int> ran;
    procedure.step(100, [&] {
        ran.push_back(100);
        return Status{};
    });
    procedure.step(102, [&] {
        ran.push_back(102);
        return Status(failure("Disk full"));
    });
    // This step runs even though the one before it failed: the failure is reported and the
    // procedure goes on.
    procedure.step(104, [&] {
        ran.push_back(104);
        return Status{};
    });
    EXPECT_EQ(ran, (std::vector<int>{100, 102, 104}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("Disk full\r\nin Test.Module.Procedure at line 102\r\r"), std::string::npos);
}

TEST(GuardedProcedure, AFailedConditionalTestRunsTheGuardedBody)
{
    struct Case {
        Result<bool> condition;
        bool bodyRuns;
        std::size_t reports;
    };
    // A condition that fails counts as true, so the body runs and the failure is reported once;
    // false skips the body without a report.
    const Case cases[] = {
        {true, true, 0},
        {false, false, 0},
        {failure("Bad file name"), true, 1},
    };
    for (const auto& testCase : cases) {
        fakes::FakeDialogs dialogs;
        GuardedProcedure procedure(dialogs, "in Test.Module.Procedure ");
        bool bodyRan = procedure.test(106, [&] { return testCase.condition; });
        EXPECT_EQ(bodyRan, testCase.bodyRuns);
        EXPECT_EQ(dialogs.messages.size(), testCase.reports);
    }
}

TEST(GuardedProcedure, AValueStepGivesNothingWhenItFails)
{
    fakes::FakeDialogs dialogs;
    GuardedProcedure procedure(dialogs, "in Test.Module.Procedure ");
    // Success returns the value with no report; failure gives std::nullopt and one report naming
    // that step's line, which makes the count below exactly one.
    EXPECT_EQ(procedure.value<int>(110, [] { return Result<int>(42); }), 42);
    EXPECT_EQ(procedure.value<int>(112, [] { return Result<int>(failure("No value")); }), std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("at line 112"), std::string::npos);
}
