// The start-up sequence on fakes: its steps, their order and its reports.
#include "shell/start_up.h"

#include "platform/fakes/fake_platform.h"
#include "core/build_settings.h"
#include "shell/form1.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// A fresh application folder per test; the fakes deliver events to the form, and load() may run
// more than once on the same form.
struct StartUp : ::testing::Test {
    StartUp()
    {
        fake.shell.application = test_support::makeTemporaryFolder("app");
        fake.events = &form;
    }
    fakes::FakePlatform fake;
    Form1 form{fake.platform};
};

} // namespace

TEST_F(StartUp, FirstStartFillsTheOutputFolderWithTheDesktopAndStoresIt)
{
    // No Location is stored, so the fake's desktop folder is used, given a trailing slash and
    // written back as Location.
    form.load();
    EXPECT_EQ(fake.window.caption(), "Zentrope");
    EXPECT_TRUE(fake.window.hasProgramIcon);
    EXPECT_EQ(fake.dialogs.applicationTitle(), "Zentrope");
    EXPECT_EQ(fake.window.list.columns, std::vector<std::string>{"Publisher File(s)"});
    EXPECT_EQ(fake.window.list.columnWidths[1], 7000);
    EXPECT_EQ(fake.window.outputFolderText(), "/home/user/Desktop/");
    EXPECT_EQ(fake.settings.values["Location"], "/home/user/Desktop/");
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(StartUp, StoredLocationWinsEvenWhenEmpty)
{
    // Location is used as stored on each load, and an empty string is not replaced by the desktop.
    for (std::string stored : {"/srv/out/", ""}) {
        fake.settings.values["Location"] = stored;
        form.load();
        EXPECT_EQ(fake.window.outputFolderText(), stored);
    }
}

TEST_F(StartUp, UnknownDesktopIsReportedAtLine132AndStartUpGoesOn)
{
    // With no desktop known, resolving it fails; the failure is reported and load continues.
    fake.shell.desktop.reset();
    fake.settings.values["Location"] = "/srv/out/";
    form.load();
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_NE(fake.dialogs.messages[0].text.find("\r\nin Quorvane2021/08/31.Form1.Form_Load at line 132\r\r"), std::string::npos);
    // The box stays as it was and nothing is written back to it.
    EXPECT_EQ(fake.window.outputFolderText(), "");
    // The stored /srv/out/ is not shown either, so the failure skips setting the box altogether,
    // not just the desktop fallback.
    for (const auto& [key, value] : fake.settings.writes)
        EXPECT_NE(key, "Location") << value;
}

TEST_F(StartUp, SkinAndHandCursorAreTakenFromBesideTheProgramWhenPresent)
{
    form.load();
    EXPECT_EQ(fake.window.skin, "");
    EXPECT_EQ(fake.window.mouseIcon, "");

    // The skin is looked for at x/o.cjs and the cursor at HAND-M.CUR, both under the application
    // folder; when they are absent the window gets empty paths.
    test_support::writeFile(fake.shell.application + "/x/o.cjs", "QWidget {}");
    test_support::writeFile(fake.shell.application + "/HAND-M.CUR", "cursor");
    form.load();
    EXPECT_EQ(fake.window.skin, fake.shell.application + "/x/o.cjs");
    EXPECT_EQ(fake.window.mouseIcon, fake.shell.application + "/HAND-M.CUR");
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(StartUp, HomePageOpensOnlyOnTheDrawOfSeven)
{
    struct Case {
        double draw;
        bool opens;
    };
    // r = floor(draw * 100) + 1
    const Case cases[] = {{0.06, true}, {0.065, true}, {0.0, false}, {0.05, false}, {0.07, false}, {0.999, false}};
    // The page opens only when r is 7: 0.06 and 0.065 both floor to 6, giving 7, while 0.05 gives
    // 6, 0.07 gives 8, 0.0 gives 1 and 0.999 gives 100.
    for (const auto& testCase : cases) {
        fake.shell.opened.clear();
        fake.random.draw = testCase.draw;
        fake.clock.now = 1234.5;
        form.load();
        EXPECT_EQ(fake.shell.opened.size(), testCase.opens ? 1u : 0u) << testCase.draw;
        if (testCase.opens) {
            EXPECT_EQ(fake.shell.opened[0], build_settings::homePage);
        }
        // The random source is seeded from the clock's current time on every load.
        EXPECT_EQ(fake.random.seeds.back(), 1234.5);
    }
}

TEST_F(StartUp, HelpShowsItsMessageEachTimeAndChangesNothing)
{
    form.load();
    fake.window.list.append("/docs/a.pub");
    auto folder = fake.window.outputFolderText();
    // Two clicks give two identical messages; the list and the folder box are then checked
    // unchanged.
    form.clicked(PushButton::Help);
    form.clicked(PushButton::Help);
    ASSERT_EQ(fake.dialogs.messages.size(), 2u);
    for (const auto& shown : fake.dialogs.messages) {
        EXPECT_EQ(shown.text, "Anti-virus programs can interfere with exporting to PDF.");
        EXPECT_EQ(shown.title, "Zentrope");
        EXPECT_EQ(shown.icon, MessageIcon::None);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(fake.window.list.texts(), std::vector<std::string>{"/docs/a.pub"});
    EXPECT_EQ(fake.window.outputFolderText(), folder);
}

TEST_F(StartUp, HoverShowsTheHandOverButtonsAndKeepsTheHourglassWhileBusy)
{
    struct Case {
        MousePointer before;
        HoverArea area;
        MousePointer after;
    };
    // Over buttons the pointer becomes the custom hand and elsewhere Default, but an Hourglass is
    // left as it is, so hovering never hides that the form is busy.
    const Case cases[] = {
        {MousePointer::Default, HoverArea::Button, MousePointer::Custom},
        {MousePointer::Custom, HoverArea::Background, MousePointer::Default},
        {MousePointer::Custom, HoverArea::Frame, MousePointer::Default},
        {MousePointer::Hourglass, HoverArea::Button, MousePointer::Hourglass},
        {MousePointer::Hourglass, HoverArea::Background, MousePointer::Hourglass},
    };
    for (const auto& testCase : cases) {
        fake.window.setPointer(testCase.before);
        form.mouseMoved(testCase.area);
        EXPECT_EQ(fake.window.pointer(), testCase.after);
    }
}
