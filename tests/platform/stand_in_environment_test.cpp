// The environment stand-in instances start with: ours, with the huge pages
// tunable added to the C library's tunables and a user's own choice kept.
#include "platform/linux/stand_in_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zentrope;

namespace {

TEST(StandInEnvironment, AddsTheHugePagesTunableAndKeepsEverythingElse)
{
    struct Case {
        const char* what;
        std::vector<std::string> parent;
        std::vector<std::string> expected;
    };
    // Each case gives a parent environment and the exact result, order included. GLIBC_TUNABLES is
    // appended when absent. An existing value gains ":glibc.malloc.hugetlb=1" after its own
    // tunables, and an empty one gets only that tunable. A value already naming
    // glibc.malloc.hugetlb, first or after a colon, is kept whatever its setting. A longer name
    // ending alike, or a variable whose name only starts with GLIBC_TUNABLES, does not count.
    const std::vector<Case> cases{
        {"no tunables", {"HOME=/home/a", "LANG=C"}, {"HOME=/home/a", "LANG=C", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        {"other tunables", {"GLIBC_TUNABLES=glibc.malloc.arena_max=2", "PATH=/bin"},
         {"GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", "PATH=/bin"}},
        {"empty tunables", {"GLIBC_TUNABLES="}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        {"the user's own choice first", {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}},
        {"the user's own choice later", {"GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2"},
         {"GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2"}},
        {"a name that only ends alike", {"GLIBC_TUNABLES=x.glibc.malloc.hugetlb=0"},
         {"GLIBC_TUNABLES=x.glibc.malloc.hugetlb=0:glibc.malloc.hugetlb=1"}},
        {"a variable that only starts alike", {"GLIBC_TUNABLES_OLD=a"}, {"GLIBC_TUNABLES_OLD=a", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        {"an empty environment", {}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(standInEnvironment(test.parent), test.expected) << test.what;
}

} // namespace
