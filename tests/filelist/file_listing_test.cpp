// Listing one folder's files: the wildcard meaning, what counts as a file,
// and the growth and trim of the name array.
#include "filelist/file_listing.h"

#include "platform/linux/posix_file_system.h"
#include "tests/support/test_environment.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zentrope;
namespace fs = std::filesystem;

namespace {

// The name array is used from index 1 to upperBound. Names are sorted because the listing order is
// not fixed.
std::vector<std::string> sortedNames(const FileNameArray& array)
{
    std::vector<std::string> names;
    for (int i = 1; i <= array.upperBound(); ++i)
        names.push_back(array[i]);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Extensions match regardless of case, and hidden and tilde-prefixed files are listed here. "*"
// and "*.*" both match "e", which has no dot. "*.pub" does not match d.pubx.
TEST(GetFilesInFolder, MatchesLikeTheFamiliarWildcards)
{
    PosixFileSystem files;
    auto folder = test_support::makeTemporaryFolder("listing");
    for (const char* name : {"a.pub", "B.PUB", "c.Pub", "d.pubx", "e", ".hidden.pub", "~lock.pub", "f.txt"})
        test_support::writeFile(folder + "/" + name, "x");
    // A folder whose name ends in .pub and a dangling link must not be listed. A link to a regular
    // file is listed.
    fs::create_directories(folder + "/folder.pub");
    fs::create_symlink("missing-target", folder + "/dangling.pub");
    fs::create_symlink("a.pub", folder + "/link.pub");

    using Names = std::vector<std::string>;
    struct Case {
        std::string pattern;
        Names expected;
    };
    const Case cases[] = {
        {"*.pub", {".hidden.pub", "B.PUB", "a.pub", "c.Pub", "link.pub", "~lock.pub"}},
        {"*.txt", {"f.txt"}},
        {"*.*", {".hidden.pub", "B.PUB", "a.pub", "c.Pub", "d.pubx", "e", "f.txt", "link.pub", "~lock.pub"}},
        {"*", {".hidden.pub", "B.PUB", "a.pub", "c.Pub", "d.pubx", "e", "f.txt", "link.pub", "~lock.pub"}},
        {"*.doc", {}},
        {"*..pub", {}}, // an answer typed with its dot is used as typed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sortedNames(GetFilesInFolder(files, folder, c.pattern)), c.expected) << c.pattern;
        // The folder gives the same result with or without a trailing separator.
        EXPECT_EQ(sortedNames(GetFilesInFolder(files, folder + "/", c.pattern)), c.expected) << c.pattern << " with /";
    }
}

TEST(GetFilesInFolder, ArrayGrowsByFiftyAfterAHundredAndIsTrimmed)
{
    PosixFileSystem files;
    struct Case {
        int files;
        int upperBound;
        int largest;
    };
    // The upper bound always equals the file count. The capacity starts at 100 and grows by 50
    // each time it is exceeded: 101 files give 150, and 151 give 200.
    const Case cases[] = {{0, 0, 100}, {1, 1, 100}, {100, 100, 100}, {101, 101, 150}, {150, 150, 150}, {151, 151, 200}};
    for (const auto& c : cases) {
        auto folder = test_support::makeTemporaryFolder("growth");
        for (int i = 0; i < c.files; ++i)
            test_support::writeFile(folder + "/" + std::to_string(i) + ".pub", "");
        auto names = GetFilesInFolder(files, folder, "*.pub");
        EXPECT_EQ(names.upperBound(), c.upperBound) << c.files;
        EXPECT_EQ(names.largestUpperBound(), c.largest) << c.files;
        // With no files, only index 0 is present and it holds the empty string.
        if (c.files == 0)
            EXPECT_EQ(names[0], "");
        else
            EXPECT_EQ(sortedNames(names).size(), static_cast<std::size_t>(c.files));
    }
}

TEST(GetFilesInFolder, MissingFolderGivesTheEmptyArray)
{
    PosixFileSystem files;
    // A folder that does not exist gives the same result as an empty one.
    auto names = GetFilesInFolder(files, test_support::temporaryHome() + "/no-such-folder", "*.*");
    EXPECT_EQ(names.upperBound(), 0);
    EXPECT_EQ(names[0], "");
}

TEST(IsExistingFile, TrueOnlyForFilesThatCanBeQueried)
{
    PosixFileSystem files;
    auto folder = test_support::makeTemporaryFolder("existing");
    auto file = test_support::writeFile(folder + "/doc.pub", "x");
    fs::create_symlink("nowhere", folder + "/dangling");
    // True only for a regular file. A folder, a dangling link, a missing path and the empty path
    // are all false.
    EXPECT_TRUE(IsExistingFile(files, file));
    EXPECT_FALSE(IsExistingFile(files, folder));
    EXPECT_FALSE(IsExistingFile(files, folder + "/dangling"));
    EXPECT_FALSE(IsExistingFile(files, folder + "/missing.pub"));
    EXPECT_FALSE(IsExistingFile(files, ""));
}
