// The file list's shared rules.
#include "filelist/file_list.h"

#include "platform/fakes/fake_controls.h"

#include <gtest/gtest.h>

using namespace zentrope;

// Each non-overlapping "//" pair becomes one "/". For example, "/a////b" holds two pairs, each
// becomes "/", and the result is "/a//b".
TEST(FileList, RemoveDoubleBackslashesCollapsesPairsInOnePass)
{
    const std::pair<std::string, std::string> cases[] = {
        {"//a.pub", "/a.pub"},                    // the root folder joined with a name
        {"/docs/report.pub", "/docs/report.pub"}, // nothing doubled: unchanged
        {"/a//b.pub", "/a/b.pub"},
        {"/a///b.pub", "/a//b.pub"}, // pairs do not overlap
        {"/a////b.pub", "/a//b.pub"},
        {"///a//b", "/a/b"}, // a leading run becomes one
        {"////", "/"},
        {"/", "/"},
        {"a//b", "a/b"},
        {"", ""},
    };
    // The empty string comes back empty, and a lone "/" is unchanged.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(RemoveDoubleBackslashes(path), expected) << path;
}

// The check is a plain string comparison: a change of case, a doubled separator or a trailing
// space each means no match.
TEST(FileList, ListContainsFileComparesExactly)
{
    fakes::FakeFileList list;
    EXPECT_FALSE(ListContainsFile(list, "/docs/a.pub"));
    Append(list, "/docs/a.pub");
    Append(list, "/docs/b.pub");
    EXPECT_TRUE(ListContainsFile(list, "/docs/a.pub"));
    EXPECT_TRUE(ListContainsFile(list, "/docs/b.pub"));
    EXPECT_FALSE(ListContainsFile(list, "/docs/A.pub"));
    EXPECT_FALSE(ListContainsFile(list, "/docs//a.pub"));
    EXPECT_FALSE(ListContainsFile(list, "/docs/a.pub "));
}

TEST(FileList, AppendKeepsDuplicatesAndOrder)
{
    fakes::FakeFileList list;
    Append(list, "/docs/a.pub");
    Append(list, "/docs/b.pub");
    Append(list, "/docs/a.pub");
    // Append neither removes duplicates nor sorts, so the second "/docs/a.pub" stays at the end.
    EXPECT_EQ(list.texts(), (std::vector<std::string>{"/docs/a.pub", "/docs/b.pub", "/docs/a.pub"}));
}
