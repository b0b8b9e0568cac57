// The real main window, offscreen: its layout, and the start-up, hover,
// help and output-folder behaviour as a user drives them.
#include "platform/linux/qt_main_window.h"

#include "platform/fakes/fake_platform.h"
#include "platform/linux/xdg_settings_store.h"
#include "shell/form1.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// A clean account, made before anything reads the configuration folder.
struct CleanAccount {
    // Any inherited value is overwritten, so each test reads and writes settings in a fresh, empty
    // folder.
    CleanAccount() { setenv("XDG_CONFIG_HOME", test_support::makeTemporaryFolder("config").c_str(), 1); }
};

// The real window and settings store; every other facility is a fake.
struct MainWindowTest : ::testing::Test, CleanAccount {
    // CleanAccount is a base, so it is built before the settings store member reads the
    // configuration folder. Each test calls load itself, so a test can store settings first.
    MainWindowTest()
    {
        shell.application = test_support::makeTemporaryFolder("app");
        window.setEvents(&form);
    }

    // The move is made at (2, 2) inside the widget with no button held.
    void moveOver(QWidget* widget)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    QtMainWindow window;
    fakes::FakePlatform fake;
    fakes::FakeShell& shell = fake.shell;
    XdgSettingsStore settings;
    Platform platform{window,        fake.dialogs,  shell,           fake.files, settings,
                      fake.registry, fake.printers, fake.automation, fake.clock, fake.random};
    Form1 form{platform};
};

// Divides by 15 and rounds, so 15 twips make one pixel. For example, 7800 gives 520, 405 gives 27
// and 3250 gives 217.
QRect twips(int left, int top, int width, int height)
{
    return QRect(qRound(left / 15.0), qRound(top / 15.0), qRound(width / 15.0), qRound(height / 15.0));
}

} // namespace

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem)
{
    form.load();
    struct Expected {
        QWidget* widget;
        QRect geometry;
        QString text;
    };
    // geometry() is measured in each widget's parent's coordinates, so the folder box and the
    // browse button have small offsets.
    const Expected controls[] = {
        {window.pushButton(PushButton::Help), twips(120, 120, 7800, 405), "Help"},
        {window.fileListWidget(), twips(120, 630, 7800, 2535), {}},
        {window.pushButton(PushButton::AddFiles), twips(120, 3250, 3840, 405), "Add Publisher File(s)"},
        {window.pushButton(PushButton::AddFolder), twips(4080, 3250, 3840, 405), "Add All Publisher Files In Folder"},
        {window.pushButton(PushButton::ClearList), twips(120, 3760, 3840, 405), "Clear List"},
        {window.pushButton(PushButton::LoadSamples), twips(4080, 3760, 3840, 405), "Load Sample/Example Files"},
        {window.outputFrame(), twips(120, 4260, 7800, 825), {}},
        {window.outputFolderBox(), twips(225, 300, 6660, 345), {}},
        {window.pushButton(PushButton::BrowseOutput), twips(6960, 300, 600, 345), "..."},
        {window.pushButton(PushButton::StartExport), twips(120, 5220, 7800, 405), "Start Exporting to PDF"},
        {window.findChild<QProgressBar*>("ProgressBar1"), twips(120, 5760, 7800, 405), {}},
    };
    for (const auto& control : controls) {
        ASSERT_NE(control.widget, nullptr);
        EXPECT_EQ(control.widget->geometry(), control.geometry) << control.widget->objectName().toStdString();
        // Text is compared only for buttons, which is why the other entries leave it empty.
        if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
            EXPECT_EQ(button->text(), control.text);
        }
    }
    EXPECT_EQ(window.size(), QSize(536, 419));
    EXPECT_EQ(window.windowTitle(), "Zentrope");
    EXPECT_EQ(window.outputFrame()->title(), "Save Results To This Folder");
    EXPECT_EQ(window.findChild<QProgressBar*>("ProgressBar1")->format(), "Progress Bar");
    EXPECT_EQ(window.fileListWidget()->toolTip(),
              "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
              "reveal full names.");
    EXPECT_EQ(window.fileListWidget()->headerItem()->text(0), "Publisher File(s)");
    EXPECT_EQ(window.fileListWidget()->columnCount(), 1);
    EXPECT_EQ(window.fileListWidget()->header()->sectionSize(0), 467);
}

TEST_F(MainWindowTest, CleanAccountGetsTheDesktopFolderStoredAndTypingStoresEachChange)
{
    form.load();
    // With no stored Location, the fake desktop folder is shown and also written to the store.
    EXPECT_EQ(window.outputFolderBox()->text(), "/home/user/Desktop/");
    EXPECT_EQ(settings.read("Location", "missing"), "/home/user/Desktop/");

    window.outputFolderBox()->clear();
    EXPECT_EQ(settings.read("Location", "missing"), "");
    QTest::keyClicks(window.outputFolderBox(), "/srv");
    // A second store instance reads back the typed value, so each keystroke's change reached the
    // store and was not only held by the first instance.
    EXPECT_EQ(XdgSettingsStore().read("Location", "missing"), "/srv");
}

TEST_F(MainWindowTest, EmptyStoredLocationStaysEmpty)
{
    // An empty stored value differs from a missing one, so load keeps it and does not put the
    // desktop folder in its place.
    ASSERT_TRUE(settings.write("Location", "").ok());
    form.load();
    EXPECT_EQ(window.outputFolderBox()->text(), "");
    EXPECT_EQ(settings.read("Location", "missing"), "");
}

TEST_F(MainWindowTest, FailingStartUpStepIsReportedWithItsLineAndStartUpGoesOn)
{
    // The fake shell now has no desktop, so one start-up step fails. The message names the step's
    // line, and load goes on to set the title and the list header.
    shell.desktop.reset();
    form.load();
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].title, "Application Error");
    EXPECT_NE(fake.dialogs.messages[0].text.find("in Quorvane2021/08/31.Form1.Form_Load at line 132"), std::string::npos);
    EXPECT_EQ(window.windowTitle(), "Zentrope");
    EXPECT_EQ(window.fileListWidget()->headerItem()->text(0), "Publisher File(s)");
}

TEST_F(MainWindowTest, HoverRuleFollowsThePointerUnlessBusy)
{
    form.load();
    moveOver(window.pushButton(PushButton::AddFiles));
    // Buttons show the custom pointer, and the window and the frame show the default one.
    EXPECT_EQ(window.pointer(), MousePointer::Custom);
    moveOver(&window);
    EXPECT_EQ(window.pointer(), MousePointer::Default);
    moveOver(window.pushButton(PushButton::BrowseOutput));
    EXPECT_EQ(window.pointer(), MousePointer::Custom);
    moveOver(window.outputFrame());
    EXPECT_EQ(window.pointer(), MousePointer::Default);

    // While the pointer is the hourglass, hovering a button does not change it, and the window's
    // cursor is Qt's wait cursor.
    window.setPointer(MousePointer::Hourglass);
    moveOver(window.pushButton(PushButton::Help));
    EXPECT_EQ(window.pointer(), MousePointer::Hourglass);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
}

TEST_F(MainWindowTest, HelpTwiceShowsTheMessageTwiceAndLeavesListAndFolder)
{
    form.load();
    window.fileList().append("/docs/a.pub");
    window.pushButton(PushButton::Help)->click();
    window.pushButton(PushButton::Help)->click();
    // Each click shows the message again. Neither the list nor the output folder is touched.
    ASSERT_EQ(fake.dialogs.messages.size(), 2u);
    EXPECT_EQ(fake.dialogs.messages[1].text, "Anti-virus programs can interfere with exporting to PDF.");
    EXPECT_EQ(fake.dialogs.messages[1].title, "Zentrope");
    EXPECT_EQ(window.fileList().count(), 1);
    EXPECT_EQ(window.outputFolderBox()->text(), "/home/user/Desktop/");
}
