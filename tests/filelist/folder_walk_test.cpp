// The folder walk on real temporary trees: level order, what is left out,
// links that lead back up the tree, special files, unreadable folders.
#include "filelist/file_listing.h"
#include "filelist/folder_walk.h"

#include "platform/fakes/fake_services.h"
#include "platform/linux/posix_file_system.h"
#include "tests/support/test_environment.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zentrope;
namespace fs = std::filesystem;

namespace {

struct FolderWalk : ::testing::Test {
    FolderList walk(const std::string& start)
    {
        FolderList list{start + "/"};
        GetSubDirectories2016(files, clock, list, true, [](int, const Error& error) { ADD_FAILURE() << error.description; });
        return list;
    }

    // The subfolders of `folder` in the order the file system lists them.
    std::vector<std::string> listed(const std::string& folder)
    {
        auto names = files.subfolderNames(folder);
        EXPECT_TRUE(names.ok());
        return names.valueOr({});
    }

    std::string root = test_support::makeTemporaryFolder("walk");
    PosixFileSystem files;
    fakes::FakeClock clock;
};

} // namespace

TEST_F(FolderWalk, ComesOutLevelByLevelGroupedByParentInListingOrder)
{
    for (const char* folder : {"a/a1/deep", "a/a2", "b/b1", "c"})
        fs::create_directories(root + "/" + folder);
    test_support::writeFile(root + "/a/file.pub", "x");

    FolderList expected{root + "/"};
    // Build each level from the listing order of the level before.
    for (std::size_t begin = 0, end = 1; begin < end; begin = end, end = expected.size()) {
        for (std::size_t i = begin; i < end; ++i) {
            for (const auto& name : listed(expected[i]))
                expected.push_back(expected[i] + name + "/");
        }
    }
    ASSERT_EQ(expected.size(), 8u); // root, a, b, c, a1, a2, b1, deep
    EXPECT_EQ(walk(root), expected);
    EXPECT_EQ(expected.back(), root + "/a/a1/deep/");
}

TEST_F(FolderWalk, YieldsWhileItWorks)
{
    fs::create_directories(root + "/a/b");
    walk(root);
    // Per folder examined (3), per subfolder seen (2), per folder appended:
    // b to its level's list, then a and b to the start list (3).
    EXPECT_EQ(clock.yields, 8);
}

TEST_F(FolderWalk, LeavesOutUnsafeNamesAndEverythingBelowThem)
{
    struct Case {
        std::string name;
        bool kept;
    };
    const Case cases[] = {
        {"plain", true},
        {".hidden", true},          // hidden but not system: entered
        {"caf\xC3\xA9", true},      // é, valid UTF-8
        {"\xE2\x82\xAC uro", true}, // €
        {"tab\tname", false},       // below 32
        {"del\x7F", false},         // 127
        {"c1\xC2\x85", false},      // U+0085, from 127 to 159
        {"what\xEF\xBC\x9F", true}, // fullwidth question mark is not "?"
        {"what?", false},
        {"bad\xFF", false},      // not UTF-8
        {"over\xC0\xAF", false}, // overlong form
    };
    for (const auto& c : cases)
        fs::create_directories(root + "/" + c.name + "/below");
    auto list = walk(root);
    for (const auto& c : cases) {
        const bool found = std::find(list.begin(), list.end(), root + "/" + c.name + "/") != list.end();
        const bool belowFound = std::find(list.begin(), list.end(), root + "/" + c.name + "/below/") != list.end();
        EXPECT_EQ(found, c.kept) << c.name;
        EXPECT_EQ(belowFound, c.kept) << c.name;
    }
}

TEST(HasUnsafeChars, TestsCodePoints)
{
    struct Case {
        std::string name;
        bool unsafe;
    };
    const Case cases[] = {
        {"", false},
        {"report", false},
        {" ", false},
        {"\x1F", true},
        {"~x", false},
        {"\x7E", false},
        {"\x7F", true},
        {"\xC2\x9F", true},
        {"\xC2\xA0", false},
        {"?", true},
        {"\xF0\x9F\x98\x80", false},
        {"\xED\xA0\x80", true}, // a surrogate
        {"\xE2\x82", true},     // cut short
        {"\x80", true},         // a continuation byte alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasUnsafeChars(c.name), c.unsafe) << testing::PrintToString(c.name);
}

TEST_F(FolderWalk, NeverLoopsThroughLinksAndEntersEachFolderOnce)
{
    fs::create_directories(root + "/a/b");
    fs::create_directories(root + "/elsewhere/inner");
    fs::create_directory_symlink(root, root + "/a/b/up");           // back to the start
    fs::create_directory_symlink(".", root + "/a/self");            // to itself
    fs::create_directory_symlink("../elsewhere", root + "/a/twin"); // a second way in

    auto list = walk(root);
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // root, a, elsewhere, b, inner-by-one-way, and nothing more.
    EXPECT_EQ(list.size(), 5u) << testing::PrintToString(list);
    for (const auto& entry : list) {
        EXPECT_EQ(entry.find("/up/"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("/self/"), std::string::npos) << entry;
    }
}

TEST_F(FolderWalk, SpecialFilesNeitherBlockNorCountAsFolders)
{
    fs::create_directories(root + "/sub");
    ASSERT_EQ(mkfifo((root + "/sub/pipe").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((root + "/sub/pipe.pub").c_str(), 0644), 0);
    test_support::writeFile(root + "/sub/doc.pub", "x");

    EXPECT_EQ(walk(root), (FolderList{root + "/", root + "/sub/"}));
    // Listing and testing a FIFO only queries it; a test that opened it
    // would hang here.
    auto names = GetFilesInFolder(files, root + "/sub", "*.pub");
    std::vector<std::string> found;
    for (int i = 1; i <= names.upperBound(); ++i)
        found.push_back(names[i]);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"doc.pub", "pipe.pub"}));
}

TEST_F(FolderWalk, PathsTooLongAreNotEntered)
{
    // Make a chain of 255-byte names whose full path passes the limit; the
    // kernel takes such paths only relative to an open folder.
    const std::string name(255, 'n');
    int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    std::size_t length = root.size() + 1;
    int levels = 0;
    while (length < FileSystem::maximumPathLength + 600) {
        ASSERT_EQ(mkdirat(folder, name.c_str(), 0755), 0);
        int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        ASSERT_GE(next, 0);
        folder = next;
        length += name.size() + 1;
        ++levels;
    }
    close(folder);

    auto list = walk(root);
    ASSERT_GT(list.size(), 2u);
    ASSERT_LT(list.size(), static_cast<std::size_t>(levels) + 1);
    for (const auto& entry : list)
        EXPECT_LT(entry.size(), FileSystem::maximumPathLength + name.size() + 1);
    // The deepest entry collected is one whose parent was short enough.
    EXPECT_LT(list[list.size() - 2].size(), FileSystem::maximumPathLength);
}

namespace {

// Runs `body` in a child that has dropped to the unprivileged user "nobody",
// so that permissions hold as they do for a user. The child's exit status
// is returned; 100 means it could not become unprivileged.
int runUnprivileged(const std::function<int()>& body)
{
    pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 && geteuid() == 0)
            _exit(100);
        if (setgid(65534) != 0 || setuid(65534) != 0 || geteuid() == 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

} // namespace

TEST_F(FolderWalk, FoldersThatDenyListingAreLeftOutWithoutAReport)
{
    fs::create_directories(root + "/open/inner");
    fs::create_directories(root + "/closed/hidden-away");
    fs::create_directories(root + "/no-search/below");
    fs::permissions(root + "/closed", fs::perms::none);
    fs::permissions(root + "/no-search", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);

    int status = runUnprivileged([&] {
        // The condition must hold for this user, or the case proves nothing.
        if (access((root + "/closed").c_str(), R_OK) == 0)
            return 2;
        auto list = walk(root);
        std::sort(list.begin(), list.end());
        // "no-search" can be listed but not entered: it stays, its
        // subfolder cannot be reached.
        const FolderList expected{root + "/", root + "/no-search/", root + "/open/", root + "/open/inner/"};
        return list == expected ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "2: the folder was readable, 3: wrong list, 100: could not drop privileges";

    status = runUnprivileged([&] {
        const auto start = root + "/closed";
        if (access(start.c_str(), R_OK) == 0)
            return 2;
        FolderList list{start + "/"};
        GetSubDirectories2016(files, clock, list, true, [](int, const Error& error) { ADD_FAILURE() << error.description; });
        return list.empty() ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "a start folder that cannot be listed leaves the list empty";
}
