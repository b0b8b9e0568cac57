// Replacing a file whole: on a full disk, with names of any bytes and of the
// longest length, and the removal of temporaries that dead writers left.
#include "core/replacing_file.h"

#include "tests/support/small_file_system.h"
#include "tests/support/test_environment.h"

#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentrope;
using namespace zentrope::test_support;

namespace {

// Reads the file as raw bytes; a file that cannot be opened gives an empty string.
std::string contentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Every name in the folder, sorted, with the hidden ones.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(listing);
    }
    // Sorted by byte value so comparisons do not depend on readdir's order.
    std::sort(names.begin(), names.end());
    return names;
}

// Real-time clock, the same clock file modification times are kept in.
std::timespec now()
{
    std::timespec moment{};
    ::clock_gettime(CLOCK_REALTIME, &moment);
    return moment;
}

void setModificationTime(const std::string& path, std::time_t seconds)
{
    const std::timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // Sets access and modification time together; AT_SYMLINK_NOFOLLOW changes a link's own times,
    // not its target's.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace

// Replacing 100000 bytes with 12 must leave exactly 12, so the old tail is gone, mode 0640 is
// kept, and only the target name remains.
TEST(ReplacingFile, ReplacesTheWholeFileKeepsItsPermissionsAndLeavesNoTemporary)
{
    const auto folder = makeTemporaryFolder("replace");
    const auto path = writeFile(folder + "/report.pdf", std::string(100'000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    ASSERT_TRUE(replaceFileWhole(path, "new contents").ok());

    EXPECT_EQ(contentsOf(path), "new contents");
    struct stat status { };
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"report.pdf"});
}

TEST(ReplacingFile, OnAFullDiskFailsWithTheReasonAndLeavesTheEarlierFileAsItWas)
{
    // A 200k file system of its own; the test is skipped when it cannot be mounted, reporting why.
    SmallFileSystem disk("200k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure();
    const auto path = disk.folder() + "/report.pdf";
    const std::string earlier(20'000, 'e');
    ASSERT_TRUE(replaceFileWhole(path, earlier).ok());
    // Filled after the earlier 20000-byte file exists, so that the next write must run out of
    // space.
    disk.fill();
    const auto before = namesIn(disk.folder());

    // Larger than anything left, and larger than the page cache would hide.
    const auto written = replaceFileWhole(path, std::string(150'000, 'n'));

    ASSERT_FALSE(written.ok());
    // The description must quote the path and carry the system's message for a full disk.
    EXPECT_NE(written.error().description.find("\"" + path + "\""), std::string::npos) << written.error().description;
    EXPECT_NE(written.error().description.find("No space left on device"), std::string::npos) << written.error().description;
    EXPECT_EQ(contentsOf(path), earlier);
    // Earlier contents and the list of names must match the state before the failed write.
    EXPECT_EQ(namesIn(disk.folder()), before);
}

TEST(ReplacingFile, NamesAreBytesAndTheLongestNameIsReplacedAgain)
{
    const auto folder = makeTemporaryFolder("names");
    // Latin-1 names that are not UTF-8 stay two files.
    const std::string latin1E = std::string("caf") + '\xe9' + ".pdf";
    const std::string latin1Grave = std::string("caf") + '\xe8' + ".pdf";
    ASSERT_TRUE(replaceFileWhole(folder + "/" + latin1E, "acute").ok());
    ASSERT_TRUE(replaceFileWhole(folder + "/" + latin1Grave, "grave").ok());
    EXPECT_EQ(contentsOf(folder + "/" + latin1E), "acute");
    EXPECT_EQ(contentsOf(folder + "/" + latin1Grave), "grave");

    // 255 bytes, the most the file system takes, written twice.
    const std::string longest = std::string(251, 'L') + ".pdf";
    // 251 'L's plus ".pdf" makes 255 bytes; writing it a second time checks that replacement still
    // works at that length.
    ASSERT_TRUE(replaceFileWhole(folder + "/" + longest, "first").ok());
    const auto second = replaceFileWhole(folder + "/" + longest, "second");
    ASSERT_TRUE(second.ok()) << second.error().description;
    EXPECT_EQ(contentsOf(folder + "/" + longest), "second");
    // Byte order puts 'L' (0x4C) before 'c' (0x63), and 0xE8 before 0xE9, hence this expected
    // order.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{longest, latin1Grave, latin1E}));
}

TEST(ReplacingFile, ANameTooLongForTheFileSystemIsRefusedSayingSo)
{
    const auto folder = makeTemporaryFolder("too-long");
    // 252 plus 4 makes 256 bytes, one over the limit, and the error must give both numbers.
    const std::string name = std::string(252, 'L') + ".pdf";

    const auto written = replaceFileWhole(folder + "/" + name, "x");

    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().description.find("its name is 256 bytes long, more than the 255"), std::string::npos)
        << written.error().description;
    // Nothing is created when the name is refused.
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST(ReplacingFile, OnlyOurOwnTemporariesOfDeadWritersFromBeforeTheRunAreRemoved)
{
    const auto folder = makeTemporaryFolder("stale");
    const std::time_t hourAgo = now().tv_sec - 3600;
    struct Entry {
        std::string name;
        bool staysAfterCleaning;
    };
    // Only the first entry is ours, old and unlocked; each of the others breaks exactly one of
    // those conditions or the six-character pattern.
    const std::vector<Entry> entries = {
        {".zentrope-Ab12Cd.part", false}, // ours, old, unheld
        {".zentrope-Held00.part", true},  // ours, old, held by a live writer
        {".zentrope-Fresh0.part", true},  // ours, written after the run began
        {".zentrope-Ab12C.part", true},   // one letter short
        {".zentrope-Ab1!Cd.part", true},  // not our alphabet
        {"report.pdf.Ab12Cd", true},      // another program's pattern
        {"report.pdf", true},
    };
    for (const auto& entry : entries) {
        writeFile(folder + "/" + entry.name, "partial");
        setModificationTime(folder + "/" + entry.name, hourAgo);
    }
    // A folder and a link named like ours are not files of ours.
    ASSERT_EQ(::mkdir((folder + "/.zentrope-Folder.part").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("report.pdf", (folder + "/.zentrope-Link00.part").c_str()), 0);
    setModificationTime(folder + "/.zentrope-Link00.part", hourAgo);
    const int held = ::open((folder + "/.zentrope-Held00.part").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive flock stands for a live writer still holding its temporary.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto startedAt = now();
    // Dated five seconds after startedAt, so it counts as written during this run.
    setModificationTime(folder + "/.zentrope-Fresh0.part", startedAt.tv_sec + 5);

    // Exactly one file is removed; the lock is released only after cleaning.
    EXPECT_EQ(removeStaleReplacementTemporaries(folder, startedAt), 1);
    ::close(held);

    // The folder and the link named like ours must survive, alongside every entry marked to stay.
    std::vector<std::string> expected{".zentrope-Folder.part", ".zentrope-Link00.part"};
    for (const auto& entry : entries)
        if (entry.staysAfterCleaning)
            expected.push_back(entry.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder), expected);
    // A folder that does not exist yields zero removals instead of an error.
    EXPECT_EQ(removeStaleReplacementTemporaries(folder + "/absent", startedAt), 0);
}
