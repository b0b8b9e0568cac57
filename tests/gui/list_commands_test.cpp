// The list commands on the real window, offscreen: clicking the buttons,
// dropping a file manager's file list, keys and a mouse drag on the list.
#include "platform/linux/qt_main_window.h"

#include "platform/linux/qt_clock.h"

#include "platform/fakes/fake_platform.h"
#include "shell/form1.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <set>

using namespace zentrope;

namespace {

// The window and clock are real, and every other facility is a fake. Files are written for real
// under a temporary tree that holds a.pub, sub/b.PUB and sub/notes.txt.
struct ListCommands : ::testing::Test {
    ListCommands()
    {
        // The events are set before load, so the form receives what the window sends from the
        // start.
        window.setEvents(&form);
        form.load();
        window.show();
        for (const char* name : {"a.pub", "sub/b.PUB", "sub/notes.txt"})
            test_support::writeFile(tree + "/" + name, "x");
    }

    // List positions are counted from 1, so the loop runs from 1 to count inclusive.
    std::vector<std::string> items()
    {
        std::vector<std::string> texts;
        for (int i = 1; i <= window.fileList().count(); ++i)
            texts.push_back(window.fileList().itemText(i));
        return texts;
    }

    // The enter event is sent first, and whether it was accepted is recorded. The drop is sent in
    // either case, so a refused drag still reaches the list and the caller can check that nothing
    // was added.
    void drop(QMimeData& data)
    {
        auto* list = window.fileListWidget()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &enter);
        accepted = enter.isAccepted();
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &drop);
    }

    // Members are built in order of declaration. The window, fakes and clock come before the
    // platform that holds them, and the platform comes before the form.
    std::string tree = test_support::makeTemporaryFolder("gui-tree");
    QtMainWindow window;
    QtClock clock;
    fakes::FakePlatform fake;
    Platform platform{window,        fake.dialogs,  fake.shell,      fake.files, fake.settings,
                      fake.registry, fake.printers, fake.automation, clock,      fake.random};
    Form1 form{platform};
    bool accepted = false;
};

} // namespace

TEST_F(ListCommands, AddFolderButtonScansTheTreeInTheRealWindow)
{
    // The fakes answer in turn: the extension typed is "pub", and then the folder chosen is the
    // tree.
    fake.dialogs.inputAnswers.push_back("pub");
    fake.dialogs.chosenFolders.push_back(tree);
    QTest::mouseClick(window.pushButton(PushButton::AddFolder), Qt::LeftButton);
    // b.PUB matches despite its case, and notes.txt is left out. The pointer is back to Default
    // once the scan ends.
    EXPECT_EQ(items(), (std::vector<std::string>{tree + "/a.pub", tree + "/sub/b.PUB"}));
    EXPECT_EQ(window.pointer(), MousePointer::Default);
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(ListCommands, DroppedFilesAndFoldersAreAppendedInOrder)
{
    QMimeData files;
    files.setUrls(
        {QUrl::fromLocalFile(QString::fromStdString(tree + "/sub")), QUrl::fromLocalFile(QString::fromStdString(tree + "/a.pub"))});
    // The folder's files come first, in either order, and with no extension filter, so notes.txt
    // is among them. The file dropped after the folder comes last.
    drop(files);
    EXPECT_TRUE(accepted);
    auto list = items();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], tree + "/a.pub");
    EXPECT_EQ(std::set<std::string>(list.begin(), list.begin() + 2), (std::set<std::string>{tree + "/sub/b.PUB", tree + "/sub/notes.txt"}));

    QMimeData text;
    text.setText("not a file list");
    drop(text);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(items().size(), 3u);
}

TEST_F(ListCommands, NamesThatAreNotUtf8KeepTheirBytesScannedOrDropped)
{
    // The name holds one byte, 0xE9, that is not valid UTF-8 on its own. It sorts between a.pub
    // and the sub folder.
    const std::string name = tree + "/caf\xE9.pub";
    test_support::writeFile(name, "x");
    fake.dialogs.inputAnswers.push_back("pub");
    fake.dialogs.chosenFolders.push_back(tree);
    QTest::mouseClick(window.pushButton(PushButton::AddFolder), Qt::LeftButton);
    EXPECT_EQ(items(), (std::vector<std::string>{tree + "/a.pub", name, tree + "/sub/b.PUB"}));

    window.fileList().clear();
    QMimeData files;
    // Every byte but '/' is percent-encoded, so the raw byte survives inside the URL.
    files.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(name).toPercentEncoding("/"))});
    drop(files);
    EXPECT_EQ(items(), (std::vector<std::string>{name}));
}

TEST_F(ListCommands, ShiftDeleteRemovesAndAMouseDragReorders)
{
    for (const char* text : {"A", "B", "C"})
        window.fileList().append(text);
    auto* list = window.fileListWidget();
    // Converts a 1-based list position to the centre of that row.
    auto centre = [&](int position) { return list->visualItemRect(list->topLevelItem(position - 1)).center(); };

    // Row 2 (B) is selected, and then Shift+Delete removes it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(items(), (std::vector<std::string>{"A", "C"}));

    window.fileList().append("D");
    // The list is A, C, D. Row 1 is dragged through row 2 to row 3 while the left button is held,
    // which gives C, D, A, and the selection follows A to position 3.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre(1));
    for (int position : {2, 3}) {
        QMouseEvent move(QEvent::MouseMove, centre(position), list->viewport()->mapToGlobal(centre(position)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre(3));
    EXPECT_EQ(items(), (std::vector<std::string>{"C", "D", "A"}));
    EXPECT_EQ(window.fileList().selectedPosition(), 3);
}
