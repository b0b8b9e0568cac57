// The folder scan's own error report, on an in-memory file system: a failure
// while appending the collected folders is reported under the scan's
// location text and the scan goes on; a folder that cannot be read while its
// level is walked is left out without a word.
#include "filelist/folder_files.h"
#include "filelist/folder_walk.h"

#include "platform/fakes/fake_file_system.h"
#include "platform/fakes/fake_platform.h"

#include <gtest/gtest.h>

using namespace zentrope;

namespace {

struct ScanReport : ::testing::Test {
    ScanReport()
    {
        files.addFolder("/top");
        files.addFolder("/top/a");
        files.addFolder("/top/b");
        files.addFolder("/top/c");
    }

    FolderList scan()
    {
        FolderList list{"/top/"};
        GetSubDirectories2016(files, fake.clock, list, true,
                              [&](int line, const Error& error) { reported.emplace_back(line, error.description); });
        return list;
    }

    fakes::FakeFileSystem files;
    fakes::FakePlatform fake;
    Platform platform{fake.window,   fake.dialogs,  fake.shell,      files,      fake.settings,
                      fake.registry, fake.printers, fake.automation, fake.clock, fake.random};
    std::vector<std::pair<int, std::string>> reported;
};

// A collected folder's attributes are read twice while its level is walked
// and twice more to append it (the existence test, then the scannability
// test): the fourth read is the append's.
constexpr int readsBeforeAppend = 3;

TEST_F(ScanReport, AFailureWhileAppendingIsReportedAndTheFolderStillAppended)
{
    files.failAttributesAfter("/top/b", readsBeforeAppend, Error{"The device is not ready.", 0});
    EXPECT_EQ(scan(), (FolderList{"/top/", "/top/a/", "/top/b/", "/top/c/"}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(walkAppendLine, std::string("The device is not ready.")));
}

TEST_F(ScanReport, TheWindowShowsItUnderTheScansLocationText)
{
    files.failAttributesAfter("/top/b", readsBeforeAppend, Error{"The device is not ready.", 0});
    AppendFilesBelow(platform, "/top", "*.pub", [](const Error& error) { ADD_FAILURE() << error.description; });
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].title, "Application Error");
    EXPECT_TRUE(fake.dialogs.messages[0].text.starts_with(
        "The device is not ready.\r\nin MordaleTitle2021/08/31.AddFolder.GetSubDirectories2016 at line 138\r\r"))
        << fake.dialogs.messages[0].text;
}

TEST_F(ScanReport, FoldersThatCannotBeReadWhileWalkedAreLeftOutSilently)
{
    files.failAttributesAfter("/top/a", 0, Error::permissionDenied("Permission denied"));
    files.failAttributesAfter("/top/c", 1, Error::pathNotFound("No such folder"));
    EXPECT_EQ(scan(), (FolderList{"/top/", "/top/b/"}));
    EXPECT_TRUE(reported.empty());
    AppendFilesBelow(platform, "/top", "*.pub", [](const Error& error) { ADD_FAILURE() << error.description; });
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

} // namespace
