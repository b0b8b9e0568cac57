// The commands that fill and edit the list, on the fakes with real
// temporary trees: add files, add folder, drops, removal and reordering.
#include "shell/form1.h"

#include "filelist/add_files_command.h"
#include "platform/fakes/fake_platform.h"
#include "tests/support/test_environment.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zentrope;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// The fake must be declared before the form, because the form is built from fake.platform. The
// constructor body then points the fake's events at the finished form.
struct Commands : ::testing::Test {
    Commands() { fake.events = &form; }

    Texts items() const { return fake.window.list.texts(); }
    // Appends straight to the fake list control, without going through any of the form's commands.
    void fill(const Texts& texts)
    {
        for (const auto& text : texts)
            fake.window.list.append(text);
    }

    fakes::FakePlatform fake;
    Form1 form{fake.platform};
};

// Used where order inside one folder level depends on the file system's listing order.
Texts sorted(Texts texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

// --- "Add Publisher File(s)" -------------------------------------------------

TEST_F(Commands, AddFilesShowsTheDialogAndAppendsInItsOrder)
{
    // The dialog returns b.pub twice. Both are appended after the existing item, in the dialog's
    // order, so duplicates are kept.
    fill({"/first.pub"});
    fake.dialogs.chosenFiles.push_back({"/docs", {"b.pub", "a.pub", "b.pub"}});
    form.clicked(PushButton::AddFiles);
    ASSERT_EQ(fake.dialogs.fileDialogRequests.size(), 1u);
    EXPECT_EQ(fake.dialogs.fileDialogRequests[0].title, "Add File(s) - Hold Ctrl to select multiple files");
    EXPECT_EQ(fake.dialogs.fileDialogRequests[0].filterDescription, "Publisher Files (*.pub)");
    EXPECT_EQ(fake.dialogs.fileDialogRequests[0].filterPattern, "*.pub");
    EXPECT_EQ(items(), (Texts{"/first.pub", "/docs/b.pub", "/docs/a.pub", "/docs/b.pub"}));
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_TRUE(fake.settings.writes.empty());
}

TEST_F(Commands, AddFilesFromTheRootAndSingleFiles)
{
    struct Case {
        ChosenFiles chosen;
        Texts expected;
    };
    // A root folder of "/" must give "/a.pub", not "//a.pub". An empty folder with no names means
    // the dialog was cancelled and nothing is added.
    const Case cases[] = {
        {{"/", {"a.pub", "b.pub"}}, {"/a.pub", "/b.pub"}},
        {{"/", {"a.pub"}}, {"/a.pub"}},
        {{"/docs", {"one.pub"}}, {"/docs/one.pub"}},
        {{"", {}}, {}}, // cancelled
    };
    for (const auto& c : cases) {
        fake.window.list.clear();
        fake.dialogs.chosenFiles.push_back(c.chosen);
        form.clicked(PushButton::AddFiles);
        EXPECT_EQ(items(), c.expected) << c.chosen.folder;
    }
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(Commands, AddFilesRefusesAChoiceTooLongForTheDialogsAnswer)
{
    // Folder "/d" (2) + NUL, then n names of 9 characters + NUL each, + NUL.
    auto choice = [](int names, const std::string& lastName) {
        // Each generated name is 9 characters: five copies of one letter plus ".pub". Letters
        // repeat every 26 names, and the duplicates do not matter here.
        ChosenFiles chosen{"/d", {}};
        for (int i = 0; i < names; ++i)
            chosen.names.push_back(std::string(5, 'a' + i % 26) + ".pub");
        chosen.names.push_back(lastName);
        return chosen;
    };
    // 3 + 2999 * 10 + (x + 1) + 1: a last name of x = 5 fills 30000 exactly,
    // x = 6 is one over.
    auto justFits = choice(2999, "z.pub");
    auto oneOver = choice(2999, "zz.pub");
    // These asserts check the arithmetic in the comments above against the real counting function
    // before the command is exercised.
    ASSERT_EQ(chosenNamesLength(justFits), 30000u);
    ASSERT_EQ(chosenNamesLength(oneOver), 30001u);

    // The choice that is one over the limit adds nothing and shows a single OK-only message with
    // no icon.
    fake.dialogs.chosenFiles.push_back(oneOver);
    form.clicked(PushButton::AddFiles);
    EXPECT_EQ(fake.window.list.count(), 0);
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].text, "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
    EXPECT_EQ(fake.dialogs.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(fake.dialogs.messages[0].icon, MessageIcon::None);

    // 2999 generated names plus the last one make 3000 items, and no second message is shown.
    fake.dialogs.chosenFiles.push_back(justFits);
    form.clicked(PushButton::AddFiles);
    EXPECT_EQ(fake.window.list.count(), 3000);
    EXPECT_EQ(fake.dialogs.messages.size(), 1u);
}

TEST(ChosenNamesLength, CountsCharactersNotBytes)
{
    // The two bytes C3 A9 count as one character. "/d" plus NUL is 3, "é.pub" plus NUL is 6,
    // "b.pub" plus NUL is 6, and the final NUL is 1, giving 16.
    EXPECT_EQ(chosenNamesLength({"/d", {"\xC3\xA9.pub", "b.pub"}}), 3u + 6u + 6u + 1u);
    EXPECT_EQ(chosenNamesLength({"/d", {"\xC3\xA9.pub"}}), 8u + 2u); // "/d/é.pub" and two NULs
}

// --- "Add All Publisher Files In Folder" ------------------------------------

namespace {

// Builds a temporary tree for the folder scan and drop tests. It holds an upper-case extension, a
// tilde-prefixed name, a non-.pub file and two nested levels.
struct AddFolder : Commands {
    AddFolder()
    {
        for (const char* name : {"a.pub", "B.PUB", "~lock.pub", "notes.txt", "sub/c.pub", "sub/deeper/d.pub"})
            test_support::writeFile(tree + "/" + name, "x");
        test_support::writeFile(tree + "/.hidden.pub", "x");   // hidden + archive: skipped
        test_support::writeFile(tree + "/.readonly.pub", "x"); // hidden + archive + read-only: kept
        // Removing every write bit makes .readonly.pub read-only for all users.
        fs::permissions(tree + "/.readonly.pub", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    // Queues one answer for the extension input box and one for the folder dialog. The fakes
    // consume them in that order.
    void answer(const std::string& extension, const std::string& folder)
    {
        fake.dialogs.inputAnswers.push_back(extension);
        fake.dialogs.chosenFolders.push_back(folder);
    }

    // This is initialised before the constructor body runs, so the files written there land inside
    // it.
    std::string tree = test_support::makeTemporaryFolder("tree");
};

} // namespace

TEST_F(AddFolder, AsksThenAppendsMatchingFilesFolderByFolderWithTheHourglass)
{
    // The stored LastFolder is the folder dialog's start folder. After a scan it becomes the
    // chosen folder, and Extension becomes the typed answer.
    fake.settings.values["LastFolder"] = "/previous";
    answer("pub", tree);
    std::vector<MousePointer> pointersDuringScan;
    // Records the pointer at every yield during the scan, to show the hourglass stays up
    // throughout.
    fake.clock.onYield = [&] { pointersDuringScan.push_back(fake.window.pointer()); };

    form.clicked(PushButton::AddFolder);

    ASSERT_EQ(fake.dialogs.inputRequests.size(), 1u);
    EXPECT_EQ(fake.dialogs.inputRequests[0].prompt,
              "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
    EXPECT_EQ(fake.dialogs.inputRequests[0].defaultAnswer, "pub");
    ASSERT_EQ(fake.dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(fake.dialogs.folderRequests[0].title, "Please select folder:");
    EXPECT_EQ(fake.dialogs.folderRequests[0].startFolder, "/previous");
    EXPECT_EQ(fake.settings.values["Extension"], "pub");
    EXPECT_EQ(fake.settings.values["LastFolder"], tree);

    auto list = items();
    // The five items are a.pub, B.PUB (the extension matches regardless of case), .readonly.pub,
    // sub/c.pub and sub/deeper/d.pub. notes.txt, ~lock.pub and .hidden.pub are left out.
    ASSERT_EQ(list.size(), 5u) << testing::PrintToString(list);
    // Level order: the chosen folder's files first, then sub, then deeper.
    EXPECT_EQ(sorted({list[0], list[1], list[2]}), sorted({tree + "/.readonly.pub", tree + "/B.PUB", tree + "/a.pub"}));
    EXPECT_EQ(list[3], tree + "/sub/c.pub");
    EXPECT_EQ(list[4], tree + "/sub/deeper/d.pub");

    ASSERT_FALSE(pointersDuringScan.empty());
    for (auto pointer : pointersDuringScan)
        EXPECT_EQ(pointer, MousePointer::Hourglass);
    // The pointer is set back to Default once the scan ends.
    EXPECT_EQ(fake.window.pointer(), MousePointer::Default);
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(AddFolder, StarTakesEveryFileAndATrailingSeparatorIsCleanedUp)
{
    // With the trailing "/", results must come out without a doubled separator, as tree/sub/c.pub.
    answer("*", tree + "/sub/");
    form.clicked(PushButton::AddFolder);
    EXPECT_EQ(items(), (Texts{tree + "/sub/c.pub", tree + "/sub/deeper/d.pub"}));

    fake.window.list.clear();
    answer("*", tree);
    // The six items are a.pub, B.PUB, .readonly.pub, notes.txt, c.pub and d.pub.
    form.clicked(PushButton::AddFolder);
    // notes.txt too, never "~lock.pub" or ".hidden.pub"
    EXPECT_EQ(items().size(), 6u) << testing::PrintToString(items());
}

TEST_F(AddFolder, CancellingTheExtensionBoxChangesNothing)
{
    fake.settings.values["Extension"] = "doc";
    // An empty answer counts as a cancel. The test also checks that the box's default answer comes
    // from the stored Extension.
    fake.dialogs.inputAnswers.push_back("");
    form.clicked(PushButton::AddFolder);
    EXPECT_EQ(fake.dialogs.inputRequests.at(0).defaultAnswer, "doc");
    EXPECT_TRUE(fake.dialogs.folderRequests.empty());
    EXPECT_TRUE(fake.settings.writes.empty());
    // Cancelling here never touches the pointer, so its history stays empty.
    EXPECT_TRUE(fake.window.pointerHistory.empty());
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(AddFolder, CancellingTheFolderDialogKeepsTheNewExtensionOnly)
{
    fake.settings.values["LastFolder"] = "/previous";
    fill({"/kept.pub"});
    // The extension is stored before the folder dialog opens, so cancelling the folder keeps "txt"
    // but leaves LastFolder and the list as they were.
    answer("txt", "");
    form.clicked(PushButton::AddFolder);
    EXPECT_EQ(fake.settings.values["Extension"], "txt");
    EXPECT_EQ(fake.settings.values["LastFolder"], "/previous");
    EXPECT_EQ(items(), (Texts{"/kept.pub"}));
    EXPECT_TRUE(fake.window.pointerHistory.empty());
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(AddFolder, AFailingSettingIsReportedAndTheScanStillRuns)
{
    fake.settings.failWrites = true;
    answer("pub", tree + "/sub");
    form.clicked(PushButton::AddFolder);
    ASSERT_EQ(fake.dialogs.messages.size(), 2u);
    EXPECT_NE(fake.dialogs.messages[0].text.find("in Quorvane2021/08/31.Form1.PushButton4_Click at line 102"), std::string::npos);
    EXPECT_NE(fake.dialogs.messages[1].text.find("in Quorvane2021/08/31.Form1.PushButton4_Click at line 106"), std::string::npos);
    EXPECT_EQ(items().size(), 2u);
}

TEST_F(AddFolder, ListEditsAreRefusedDuringTheScanButReorderingWorks)
{
    fill({"/x.pub", "/y.pub"});
    fake.window.list.select(1);
    bool tried = false;
    // Acts only on the first yield, while the scan has the hourglass up. Delete, double-click and
    // Clear List are ignored; the tests further down treat the hourglass as busy.
    fake.clock.onYield = [&] {
        if (tried)
            return;
        tried = true;
        form.listKeyDown(DeleteKeyCode);
        form.listDoubleClicked();
        form.clicked(PushButton::ClearList);
        // A drag still swaps while busy.
        form.listPressed();
        form.listItemClicked();
        // Moving to rowHeight + 1 lands in row 2, so the drag from row 1 swaps /x.pub and /y.pub.
        form.listMouseMoved(0, fakes::FakeFileList::rowHeight + 1);
        form.listReleased();
    };
    answer("pub", tree + "/sub");
    form.clicked(PushButton::AddFolder);
    ASSERT_TRUE(tried);
    // The swap is made before the scan appends its results, so the reordered pair comes first.
    EXPECT_EQ(items(), (Texts{"/y.pub", "/x.pub", tree + "/sub/c.pub", tree + "/sub/deeper/d.pub"}));
}

// --- Drag and drop -------------------------------------------------------------

TEST_F(AddFolder, DropAcceptsOnlyFileLists)
{
    // nullopt stands for a drag that carries no list of files.
    EXPECT_FALSE(form.acceptsDrop(std::nullopt));
    EXPECT_TRUE(form.acceptsDrop(Texts{"/a.pub"}));
}

TEST_F(AddFolder, DropAppendsFilesAsTheyAreAndFoldersFileByFileInOrder)
{
    const auto other = test_support::makeTemporaryFolder("other");
    test_support::writeFile(other + "/one.doc", "x");
    fill({"/already.pub"});
    // Files are appended as given, even tilde, hidden or missing ones. Folders expand in place:
    // sub gives c.pub then deeper/d.pub, and other gives one.doc. The repeated c.pub is kept.
    form.dropped({tree + "/~lock.pub", tree + "/sub", "/no/such/file.doc", other, tree + "/.hidden.pub", tree + "/sub/c.pub"});
    EXPECT_EQ(items(),
              (Texts{"/already.pub", tree + "/~lock.pub", tree + "/sub/c.pub", tree + "/sub/deeper/d.pub", "/no/such/file.doc",
                     other + "/one.doc", tree + "/.hidden.pub", tree + "/sub/c.pub"}));
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_TRUE(fake.window.pointerHistory.empty()); // a drop sets no hourglass
}

TEST_F(AddFolder, DroppedFolderBringsEveryTypeButNoTildeOrHiddenFiles)
{
    // A dropped folder takes every extension, like "*", but still skips ~lock.pub and .hidden.pub.
    form.dropped({tree});
    auto list = items();
    EXPECT_EQ(list.size(), 6u) << testing::PrintToString(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), tree + "/notes.txt"), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), tree + "/~lock.pub"), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), tree + "/.hidden.pub"), 0);
}

// --- Removing items ----------------------------------------------------------

TEST_F(Commands, DeleteAndDoubleClickRemoveTheCurrentItem)
{
    struct Case {
        const char* what;
        std::function<void(Form1&)> act;
        bool removes;
    };
    // Only DeleteKeyCode and double-click remove an item. Key 8 (Backspace) and 0 change nothing.
    const Case cases[] = {
        {"double-click", [](Form1& f) { f.listDoubleClicked(); }, true},
        {"Delete (any modifiers give this code)", [](Form1& f) { f.listKeyDown(DeleteKeyCode); }, true},
        {"Backspace", [](Form1& f) { f.listKeyDown(8); }, false},
        {"another key", [](Form1& f) { f.listKeyDown(0); }, false},
    };
    for (const auto& c : cases) {
        fake.window.list.clear();
        fill({"/a", "/b", "/c"});
        // Position 2 is "/b", the item expected to be removed.
        fake.window.list.select(2);
        c.act(form);
        const Texts expected = c.removes ? Texts{"/a", "/c"} : Texts{"/a", "/b", "/c"};
        EXPECT_EQ(items(), expected) << c.what;
    }
}

TEST_F(Commands, RemovalDoesNothingWhenBusyEmptyOrWithoutCurrentItem)
{
    // On an empty list, both remove actions do nothing.
    form.listKeyDown(DeleteKeyCode); // empty list
    form.listDoubleClicked();
    EXPECT_EQ(fake.window.list.count(), 0);

    fill({"/a", "/b"});
    form.listDoubleClicked(); // no current item
    EXPECT_EQ(fake.window.list.count(), 2);

    fake.window.list.select(1);
    // An hourglass pointer means busy, so Delete, double-click and Clear List are all ignored.
    fake.window.setPointer(MousePointer::Hourglass);
    form.listKeyDown(DeleteKeyCode);
    form.listDoubleClicked();
    form.clicked(PushButton::ClearList);
    EXPECT_EQ(items(), (Texts{"/a", "/b"}));

    // Back at Default, Delete removes the selected item at position 1, "/a".
    fake.window.setPointer(MousePointer::Default);
    form.listKeyDown(DeleteKeyCode);
    EXPECT_EQ(items(), (Texts{"/b"}));
    // Clear List empties the list but leaves the progress value at 40.
    fake.window.setProgressValue(40);
    form.clicked(PushButton::ClearList);
    EXPECT_EQ(fake.window.list.count(), 0);
    EXPECT_EQ(fake.window.progressValue(), 40);
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

// --- Reordering by mouse drag -------------------------------------------------

namespace {

struct Reorder : Commands {
    Reorder() { fill({"A", "B", "C", "D"}); }

    // Gives a y 5 pixels inside the row of a 1-based position. For position 3 that is 2 ×
    // rowHeight + 5.
    int rowY(int position) const { return (position - 1) * fakes::FakeFileList::rowHeight + 5; }
    // Select, press, then item click: this sequence arms a drag of the selected item.
    void pressOn(int position)
    {
        fake.window.list.select(position);
        form.listPressed();
        form.listItemClicked();
    }
    void moveTo(int position) { form.listMouseMoved(0, rowY(position)); }
};

} // namespace

TEST_F(Reorder, DraggedDocumentTradesPlacesWithEachItemPassed)
{
    struct Case {
        const char* what;
        int pressed;
        std::vector<int> moves;
        Texts expected;
        int selected;
    };
    // Each move over another row swaps the dragged item with that row. In "B, then straight to D",
    // A is at 2 after the first swap, and moving to row 4 swaps positions 2 and 4, giving B D C A.
    // Row 9 is past the four items, so nothing swaps. The selection follows the dragged item.
    const Case cases[] = {
        {"slowly down over B, C, D", 1, {1, 2, 3, 4}, {"B", "C", "D", "A"}, 4},
        {"B, then straight to D", 1, {2, 4}, {"B", "D", "C", "A"}, 4},
        {"down over B and back up", 1, {2, 1}, {"A", "B", "C", "D"}, 1},
        {"press and release without moving", 2, {}, {"A", "B", "C", "D"}, 2},
        {"over the empty area below", 1, {9}, {"A", "B", "C", "D"}, 1},
        {"up from D to A", 4, {3, 2, 1}, {"D", "A", "B", "C"}, 1},
    };
    for (const auto& c : cases) {
        fake.window.list.clear();
        fill({"A", "B", "C", "D"});
        pressOn(c.pressed);
        // While a drag is armed, the list uses the drag.ico in the application folder. After
        // release it goes back to "arrow".
        EXPECT_EQ(fake.window.list.dragPointer, fake.shell.application + "/drag.ico") << c.what;
        for (int position : c.moves)
            moveTo(position);
        form.listReleased();
        EXPECT_EQ(items(), c.expected) << c.what;
        EXPECT_EQ(fake.window.list.selectedPosition(), c.selected) << c.what;
        EXPECT_EQ(fake.window.list.dragPointer, "arrow") << c.what;
    }
}

TEST_F(Reorder, MovesWithoutAPressOnlyResetThePointer)
{
    // A move with no drag armed sets a custom pointer back to Default but leaves the hourglass
    // alone.
    fake.window.setPointer(MousePointer::Custom);
    pressOn(1);
    form.listReleased();
    moveTo(2);
    EXPECT_EQ(items(), (Texts{"A", "B", "C", "D"}));
    EXPECT_EQ(fake.window.pointer(), MousePointer::Default);

    fake.window.setPointer(MousePointer::Hourglass);
    moveTo(3);
    EXPECT_EQ(fake.window.pointer(), MousePointer::Hourglass);
}

TEST_F(Reorder, APressWithoutItemClickArmsTheDragWithTheLastDraggedItem)
{
    pressOn(1);
    moveTo(2); // A now at 2
    form.listReleased();
    // Pressing without an item click re-arms the drag with A, which now sits at 2. Moving to row 3
    // then swaps A and C, giving B C A D.
    form.listPressed(); // on the empty area: no item click
    moveTo(3);
    EXPECT_EQ(items(), (Texts{"B", "C", "A", "D"}));
}

TEST_F(Reorder, ARemovedDraggedItemCountsAsNone)
{
    struct Case {
        const char* what;
        std::function<void()> removeIt;
        Texts expected;
    };
    // In each case the item dragged last is gone by the next press, so the moves after it must not
    // reorder anything.
    const Case cases[] = {
        {"after Clear List and new items",
         [&] {
             form.clicked(PushButton::ClearList);
             fill({"P", "Q", "R"});
         },
         {"P", "Q", "R"}},
        {"after deleting the dragged item",
         [&] {
             fake.window.list.select(1);
             form.listKeyDown(DeleteKeyCode);
         },
         {"B", "C", "D"}},
        {"after a double-click on it", [&] { form.listDoubleClicked(); }, {"B", "C", "D"}},
    };
    for (const auto& c : cases) {
        fake.window.list.clear();
        fill({"A", "B", "C", "D"});
        pressOn(1);
        form.listReleased();
        c.removeIt();
        form.listPressed(); // armed again, but the dragged item has gone
        moveTo(2);
        moveTo(3);
        form.listReleased();
        EXPECT_EQ(items(), c.expected) << c.what;
    }
}

TEST_F(Reorder, SwapsScrollByTheScreenPosition)
{
    struct Case {
        int screenY;
        int from, to;
        std::vector<int> scrolled;
    };
    // At screenY 304 a swap asks for the row above the new position to be made visible, except at
    // the top. At 305 and 364 it asks for nothing. At 365 it asks for the row below, except at the
    // bottom. For example, 2→3 at 365 asks for row 4.
    const Case cases[] = {
        {304, 3, 2, {1}}, {304, 2, 1, {}}, // high: the item above, none at the top
        {305, 3, 2, {}},  {364, 2, 3, {}}, // the band in between
        {365, 2, 3, {4}}, {365, 3, 4, {}}, // low: the item below, none at the bottom
    };
    for (const auto& c : cases) {
        fake.window.list.clear();
        fake.window.list.visibleRequests.clear();
        fill({"A", "B", "C", "D"});
        // The screen position is set before the press and stays fixed during the moves.
        fake.window.pointerY = c.screenY;
        pressOn(c.from);
        moveTo(c.from); // over itself: no swap, no scroll
        moveTo(c.to);
        form.listReleased();
        EXPECT_EQ(fake.window.list.visibleRequests, c.scrolled) << c.screenY << " " << c.from << "->" << c.to;
    }
}
