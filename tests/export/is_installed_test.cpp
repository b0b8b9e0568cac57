// The environment checks on fakes: the start-up messages and the question
// asked when a Publisher is running.
#include "export/is_installed.h"

#include "platform/fakes/fake_platform.h"
#include "shell/form1.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// The exact text shown when creating the Publisher object fails.
const std::string publisherMissing
    = "Publisher is not installed on this computer. You need to have it installed to use this software without error.";

// Lines are separated with \r\n, and the text is compared character for character.
const std::string printerMissing = "Kestrelon PDF Writer is not installed. Please follow these instructions:\r\n\r\n"
                                   "1) Go to Control Panel -> Printers and Faxes to add a local printer.\r\n"
                                   "2) Choose ''CPW2: (Kestrelon PDF Writer)'' on Select a Printer Port dialog box, click Next.\r\n"
                                   "3) Choose a Postscript printer (e.g. HP Color LaserJet PS), click Next.\r\n"
                                   "4) Enter Kestrelon PDF Writer as Printer name, click Next -> Finish.";

struct StartUpChecks : ::testing::Test {
    // The application folder points at a fresh temporary folder. The form is built once on the
    // fake platform, and load() is repeated for each scenario.
    StartUpChecks() { fake.shell.application = test_support::makeTemporaryFolder("app"); }

    // Besides collecting the texts, this checks that every start-up message has only an OK button,
    // no icon, and the title "Zentrope".
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : fake.dialogs.messages) {
            texts.push_back(shown.text);
            EXPECT_EQ(shown.buttons, MessageButtons::Ok);
            EXPECT_EQ(shown.icon, MessageIcon::None);
            EXPECT_EQ(shown.title, "Zentrope");
        }
        return texts;
    }

    fakes::FakePlatform fake;
    Form1 form{fake.platform};
};

} // namespace

TEST_F(StartUpChecks, TellWhatIsMissingPublisherFirst)
{
    struct Case {
        const char* name;
        bool publisherInstalled;
        std::vector<std::string> printers;
        std::vector<std::string> shown;
    };
    // The printer name must match exactly, so other letter cases and a trailing space both count
    // as missing. When both checks fail, the Publisher message comes first.
    const std::vector<Case> cases{
        {"both present", true, {"Office Printer", "Kestrelon PDF Writer"}, {}},
        {"no printer at all", true, {}, {printerMissing}},
        {"printer under another letter case", true, {"kestrelon pdf writer", "KESTRELON PDF WRITER"}, {printerMissing}},
        {"printer name with a trailing space", true, {"Kestrelon PDF Writer "}, {printerMissing}},
        {"Publisher absent", false, {"Kestrelon PDF Writer"}, {publisherMissing}},
        {"both absent", false, {"Office Printer"}, {publisherMissing, printerMissing}},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        // Messages and failures are reset for each scenario, so an earlier "create" failure cannot
        // affect a later case.
        fake.dialogs.messages.clear();
        fake.publisher.failures.clear();
        if (!scenario.publisherInstalled)
            fake.publisher.failures["create"] = "\"Publisher.Application\" is not installed.";
        fake.printers.names = scenario.printers;

        form.load();
        EXPECT_EQ(shownTexts(), scenario.shown);
    }
}

// The check creates exactly one object and releases it. The log holds only the creation, with no
// Quit.
TEST_F(StartUpChecks, PublisherCheckReleasesItsObjectWithoutQuit)
{
    fake.printers.names = {"Kestrelon PDF Writer"};
    CheckPublisherInstalled(fake.platform);
    EXPECT_EQ(fake.publisher.instancesCreated, 1);
    EXPECT_EQ(fake.publisher.instancesAlive, 0);
    EXPECT_EQ(fake.log, fakes::CallLog{"CreateObject Publisher.Application"});
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(StartUpChecks, PrintersThatCannotBeListedAreReportedAtLine134)
{
    // A failing printer listing replaces the printer message. The text must start with the failure
    // and then name where it arose.
    fake.printers.failure = "The printer list cannot be read.";
    form.load();
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].text.rfind("The printer list cannot be read.\r\n"
                                                  "in Quorvane2021/08/31.Form1.Form_Load at line 134\r\r",
                                                  0),
              0u)
        << fake.dialogs.messages[0].text;
}

// The question appears only when a process is running and its name equals the exact expected
// string. A name with anything added, such as " 2", does not count.
TEST(WarnIfPublisherOpen, AsksOnlyWhenMicrosoftPublisherIsRunning)
{
    const std::string question = "Publisher may be open. It is recommended that you close Publisher first.\r\n\r\n"
                                 "Would you like to proceed anyway?";
    struct Case {
        const char* name;
        bool running;
        std::string runningName;
        std::optional<MessageAnswer> answer; ///< none: no question expected
        bool mustNotStart;
    };
    const std::vector<Case> cases{
        {"nothing running", false, "Microsoft Publisher", std::nullopt, false},
        {"another program's name", true, "Microsoft Publisher 2", std::nullopt, false},
        {"running, user goes on", true, "Microsoft Publisher", MessageAnswer::Yes, false},
        {"running, user declines", true, "Microsoft Publisher", MessageAnswer::No, true},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        fakes::FakePlatform fake;
        fake.publisher.running = scenario.running;
        fake.publisher.runningName = scenario.runningName;
        if (scenario.answer)
            fake.dialogs.messageAnswers.push_back(*scenario.answer);

        EXPECT_EQ(IsPublisherRunning(fake.platform), scenario.running && scenario.runningName == "Microsoft Publisher");
        // Returns true only when the user declines, which tells the caller not to start.
        EXPECT_EQ(WarnIfPublisherOpen(fake.platform), scenario.mustNotStart);
        if (scenario.answer) {
            ASSERT_EQ(fake.dialogs.messages.size(), 1u);
            EXPECT_EQ(fake.dialogs.messages[0].text, question);
            EXPECT_EQ(fake.dialogs.messages[0].buttons, MessageButtons::YesNo);
            EXPECT_EQ(fake.dialogs.messages[0].icon, MessageIcon::None);
        } else {
            EXPECT_TRUE(fake.dialogs.messages.empty());
        }
        // The running instance is attached to, never started or quit.
        EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "Quit"), 0);
        EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "CreateObject Publisher.Application"), 0);
    }
}
