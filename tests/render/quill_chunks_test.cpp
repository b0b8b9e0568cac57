// The counted-table reader on hand-made chunks of each layout, placed after
// other bytes of a stream: sound tables, headers whose length counts too
// little or runs past the chunk, and counts the entries do not fill.
#include "render/readers/quill_chunks.h"

#include "pubformat/quill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zentrope::render {
namespace {

using namespace pubformat;

struct TableCase {
    const char* name;
    CountedTableLayout layout;
    Bytes chunk;
    // The count and the 32-bit numbers read from the first entry on (for a
    // layout of 32-bit entries); nothing for a table refused.
    std::optional<std::uint32_t> count;
    std::vector<std::uint32_t> numbers = {};
};

class ReadCountedTable : public ::testing::TestWithParam<TableCase> { };

TEST_P(ReadCountedTable, ReadsTheCountAndFindsTheEntries)
{
    const TableCase& test = GetParam();
    // The chunk stands after three bytes of something else, and before one.
    Bytes stream(3 + test.chunk.size() + 1, 0xEE);
    std::copy(test.chunk.begin(), test.chunk.end(), stream.begin() + 3);
    const QuillChunk chunk{3, static_cast<std::uint32_t>(test.chunk.size()), 0};
    auto table = readCountedTable(stream, chunk, test.layout);
    ASSERT_EQ(table.has_value(), test.count.has_value());
    if (!table)
        return;
    EXPECT_EQ(table->count, *test.count);
    EXPECT_EQ(table->entries.end(), 3 + test.chunk.size());
    if (test.layout.entrySize == 4) {
        EXPECT_EQ(readNumbers(*table), test.numbers);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadCountedTable,
    ::testing::Values(TableCase{"SpareThenCount", storyIdsTable, {0, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, 2, {7, 8}},
                      TableCase{"HeaderOfItsLengthAlone", storyLengthsTable, {2, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0}, 2, {5, 6}},
                      TableCase{
                          "HeaderWithMore", storyTokensTable, {1, 0, 0, 0, 12, 0, 0, 0, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0}, 1, {9}},
                      TableCase{"EmptyTable", storyIdsTable, {0, 0, 0, 0, 0, 0, 0, 0}, 0, {}},
                      TableCase{"HeaderCountingLessThanItself", storyLengthsTable, {1, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0}, std::nullopt},
                      TableCase{"HeaderPastTheChunk", storyTokensTable, {1, 0, 0, 0, 12, 0, 0, 0, 9, 0, 0, 0}, std::nullopt},
                      TableCase{"EntriesPastTheChunk", storyIdsTable, {0, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, std::nullopt},
                      TableCase{"CountCutShort", storyIdsTable, {0, 0, 0, 0, 3, 0}, std::nullopt},
                      TableCase{"EntriesPositionPastTheChunk", fontsTable, {0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
                      // Property runs: a 16-bit count, spares, then per run a 32-bit end
                      // and a 16-bit offset.
                      TableCase{"ShortCount", propertyRunsTable, {1, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0}, 1},
                      TableCase{"ShortCountPastItsEntries", propertyRunsTable, {2, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0}, std::nullopt},
                      // Text colours: entries of lengths of their own, which the count
                      // does not check.
                      TableCase{"EntriesOfTheirOwnLengths", textColorsTable, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
