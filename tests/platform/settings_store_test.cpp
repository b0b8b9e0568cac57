// The settings store on this machine: defaults, empty values, exact round
// trips, durability and damaged files.
#include "platform/linux/xdg_settings_store.h"

#include "tests/support/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentrope;

namespace {

// The constructor points XDG_CONFIG_HOME at a temporary folder before the test body builds any
// store, so every store made in a test reads and writes under that folder.
struct SettingsStoreTest : ::testing::Test {
    SettingsStoreTest() { setenv("XDG_CONFIG_HOME", test_support::makeTemporaryFolder("config").c_str(), 1); }
    // This is the path the store is expected to use, rebuilt from the variable. The tests
    // overwrite, lock or replace it directly.
    std::string file() const { return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Kestrelon/settings.ini"; }
};

} // namespace

TEST_F(SettingsStoreTest, MissingKeyGivesTheDefaultAndEmptyValueStaysEmpty)
{
    XdgSettingsStore store;
    // With no file yet, read returns the given default. After an empty string is written, the same
    // read returns "" instead, so an empty value counts as present.
    EXPECT_EQ(store.read("Extension", "pub"), "pub");
    ASSERT_TRUE(store.write("Extension", "").ok());
    EXPECT_EQ(store.read("Extension", "pub"), "");
}

TEST_F(SettingsStoreTest, EveryByteButNulRoundTripsAndSurvivesANewStore)
{
    std::string everyByte;
    // The value holds bytes 1 to 255: newlines, '=', brackets, backslashes and bytes above 127.
    // NUL is left out.
    for (int code = 1; code <= 255; ++code)
        everyByte += static_cast<char>(code);
    const std::string values[] = {everyByte, "/home/user/Desktop/", "a=b[c]\\d\r\ne", "Café – été"};
    for (const auto& value : values) {
        // Each write and read uses a fresh store, so the value must come back from the file and
        // not from one store's memory.
        ASSERT_TRUE(XdgSettingsStore().write("Snapshot", value).ok());
        EXPECT_EQ(XdgSettingsStore().read("Snapshot", "False"), value);
    }
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFileBehind)
{
    XdgSettingsStore store;
    ASSERT_TRUE(store.write("Location", "/out/").ok());
    ASSERT_TRUE(store.write("LastFolder", "/in").ok());
    // After two writes, no ".new" file may remain beside the settings file. Both keys must still
    // read back, which shows the second write kept the first key.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file()).parent_path()))
        EXPECT_NE(entry.path().extension(), ".new") << entry.path();
    EXPECT_EQ(store.read("Location", ""), "/out/");
    EXPECT_EQ(store.read("LastFolder", ""), "/in");
}

TEST_F(SettingsStoreTest, DamagedOrUnreadableFileGivesDefaultsAndCanBeWrittenAgain)
{
    const std::string damaged[] = {
        std::string("\x00\xff\xfe garbage \x01", 14),
        "[Zentrope]\nLocation=\\xZZ\n",
        "Location=/no/section/\n",
    };
    // Each damaged content must read as missing and still accept a write. The read after the write
    // shows that the rewritten file is sound.
    for (const auto& contents : damaged) {
        test_support::writeFile(file(), contents);
        XdgSettingsStore store;
        EXPECT_EQ(store.read("Location", "default"), "default");
        ASSERT_TRUE(store.write("Location", "/out/").ok());
        EXPECT_EQ(store.read("Location", "default"), "/out/");
    }
    // A folder where the file should be: reads give defaults, writes fail.
    std::filesystem::remove(file());
    // create_directories on the file's own path turns that path into a directory.
    std::filesystem::create_directories(file());
    XdgSettingsStore store;
    EXPECT_EQ(store.read("Location", "default"), "default");
    EXPECT_FALSE(store.write("Location", "/out/").ok());
}

TEST_F(SettingsStoreTest, WritingTheValueAlreadyStoredLeavesTheFileAlone)
{
    // Every write renames a new file over the old one: a new inode.
    const auto inode = [&] {
        struct stat status { };
        return stat(file().c_str(), &status) == 0 ? status.st_ino : 0;
    };
    XdgSettingsStore store;
    ASSERT_TRUE(store.write("Location", "/out/").ok());
    const auto first = inode();
    ASSERT_TRUE(store.write("Location", "/out/").ok());
    // Writing the same value again keeps the inode, so no rename happened. A different value gives
    // a new inode.
    EXPECT_EQ(inode(), first);
    ASSERT_TRUE(store.write("Location", "/elsewhere/").ok());
    EXPECT_NE(inode(), first);
    EXPECT_EQ(store.read("Location", ""), "/elsewhere/");
}

TEST_F(SettingsStoreTest, AWriterLockHeldByAStoppedProgramFailsTheWriteNamingItsHolder)
{
    XdgSettingsStore store;
    ASSERT_TRUE(store.write("Extension", "pub").ok());
    const auto lock = file() + ".lock";
    // The lock file is opened without O_CREAT, so it must already exist from the first write. This
    // process then holds the exclusive flock, and the store's write meets a held lock.
    const int held = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The descriptor is closed right after the write, before any assertion can end the test.
    const auto written = store.write("Extension", "bak");
    ::close(held);

    ASSERT_FALSE(written.ok());
    // The error must quote the lock path and name the holder's pid, here this test's own. The old
    // value stays readable.
    EXPECT_NE(written.error().description.find("\"" + lock + "\" is held by process " + std::to_string(getpid())), std::string::npos)
        << written.error().description;
    EXPECT_EQ(store.read("Extension", ""), "pub");
}
