// The path and file helpers.
#include "core/paths.h"
#include "platform/file_queries.h"
#include "platform/waiting.h"

#include "platform/fakes/fake_services.h"
#include "platform/linux/posix_file_system.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace zentrope;

// A trailing separator yields an empty name, and a path with no separator is returned whole.
TEST(Paths, FileNameFromPathTakesTheTextAfterTheLastSeparator)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/a/b.pub", "b.pub"}, {"b.pub", "b.pub"}, {"/a/", ""}, {"", ""}, {"/", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(FileNameFromPath(path), expected) << path;
}

// FileExists is true for a folder as well as a file, while FolderExists rejects files; an empty
// path is false for both.
TEST(Paths, ExistenceTestsTellFilesFromFolders)
{
    PosixFileSystem files;
    auto folder = test_support::makeTemporaryFolder("exists");
    auto file = test_support::writeFile(folder + "/a.pub", "x");
    EXPECT_TRUE(FileExists(files, file));
    EXPECT_TRUE(FileExists(files, folder));
    EXPECT_FALSE(FileExists(files, folder + "/missing.pub"));
    EXPECT_FALSE(FileExists(files, ""));
    EXPECT_TRUE(FolderExists(files, folder));
    EXPECT_FALSE(FolderExists(files, file));
    EXPECT_FALSE(FolderExists(files, folder + "/missing"));
    EXPECT_FALSE(FolderExists(files, ""));
}

// Any number of trailing separators collapses to exactly one; the root "/" stays as it is.
TEST(Paths, DesktopFolderEndsInExactlyOneSeparator)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/home/user/Desktop", "/home/user/Desktop/"},
        {"/home/user/Desktop/", "/home/user/Desktop/"},
        {"/home/user/Desktop//", "/home/user/Desktop/"},
        {"/", "/"},
    };
    for (const auto& [desktop, expected] : cases) {
        fakes::FakeShell shell;
        shell.desktop = desktop;
        auto result = GetDesktopFolder(shell);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value(), expected);
    }
}

TEST(Paths, DesktopFolderFailsWhenTheShellCannotTellIt)
{
    fakes::FakeShell shell;
    // Resetting desktop models a shell that cannot report the folder, which must give a failed
    // result instead of an empty path.
    shell.desktop.reset();
    EXPECT_FALSE(GetDesktopFolder(shell).ok());
}

TEST(Paths, WaitSecondsReturnsAfterTheTimeHasPassedAcrossMidnight)
{
    fakes::FakeClock clock;
    // Starts 0.4 s before the clock wraps at 86400 s; a one-second wait must end near 0.6 s after
    // the wrap, not stop as soon as time appears to go backwards.
    clock.now = 86399.6;
    WaitSeconds(clock, 1);
    // About one second later, after midnight, not at midnight.
    EXPECT_GE(clock.now, 0.6);
    EXPECT_LT(clock.now, 0.7);
    EXPECT_GT(clock.waits, 0);
}

TEST(Paths, WaitSecondsHandlesEventsWhileItWaits)
{
    fakes::FakeClock clock;
    int handled = 0;
    // onYield counts each event-handling pass; half a second of waiting must yield more than ten
    // times.
    clock.onYield = [&] { ++handled; };
    WaitSeconds(clock, 0.5);
    EXPECT_GT(handled, 10);
}
