// The record grammar's readers on hand-made bytes: records of each data
// size, parts whose 32-bit length counts itself (too little, too much, just
// right), and containers nested in containers.
#include "render/readers/publisher_records.h"

#include "pubformat/contents.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrope::render {
namespace {

using pubformat::ByteCursor;

// The records read, written as "id:type=value" or "id:type[nested...]".
std::string describe(const Bytes& bytes, const std::vector<Record>& records)
{
    std::string text;
    for (const Record& record : records) {
        text += (text.empty() ? "" : " ") + std::to_string(record.id) + ":" + std::to_string(record.type);
        if (pubformat::dataSizeOfType(record.type) >= 0) {
            text += "=" + std::to_string(record.value);
            continue;
        }
        const auto nested = recordsOf(bytes, record);
        text += "[" + (nested ? describe(bytes, *nested) : std::string("damaged")) + "]";
    }
    return text;
}

struct PartCase {
    const char* name;
    Bytes bytes;
    // What readLengthPrefixedRecords gives from position 0 ("" for no
    // records, nothing for a damaged part), and where the cursor is then.
    std::optional<std::string> records;
    std::size_t positionAfter;
};

class LengthPrefixedRecords : public ::testing::TestWithParam<PartCase> { };

TEST_P(LengthPrefixedRecords, ReadsThePartOrRefusesIt)
{
    const PartCase& test = GetParam();
    ByteCursor cursor(test.bytes);
    const auto records = readLengthPrefixedRecords(cursor);
    ASSERT_EQ(records.has_value(), test.records.has_value());
    if (records) {
        EXPECT_EQ(describe(test.bytes, *records), *test.records);
        EXPECT_EQ(cursor.position(), test.positionAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, LengthPrefixedRecords,
    ::testing::Values(
        // A 2-byte record (type 0x10) and a 4-byte one (type 0x20), then bytes
        // after the part that the cursor stops before.
        PartCase{"TwoNumbers", {14, 0, 0, 0, 1, 0x10, 0x34, 0x12, 2, 0x20, 0x78, 0x56, 0x34, 0x12, 0xEE}, "1:16=4660 2:32=305419896", 14},
        PartCase{"EmptyPart", {4, 0, 0, 0, 0xEE}, "", 4}, PartCase{"RecordWithoutData", {6, 0, 0, 0, 3, 0x78}, "3:120=0", 6},
        // A container holding a container holding a number.
        PartCase{"NestedContainers", {18, 0, 0, 0, 1, 0x88, 12, 0, 0, 0, 2, 0x88, 6, 0, 0, 0, 3, 0x78}, "1:136[2:136[3:120=0]]", 18},
        PartCase{"LengthCountingLessThanItself", {3, 0, 0, 0, 0, 0, 0}, std::nullopt, 0},
        PartCase{"LengthZero", {0, 0, 0, 0}, std::nullopt, 0}, PartCase{"LengthPastTheEnd", {9, 0, 0, 0, 1, 0x10, 0, 0}, std::nullopt, 0},
        PartCase{"LengthFieldCutShort", {4, 0, 0}, std::nullopt, 0},
        PartCase{"RecordPastThePartsEnd", {7, 0, 0, 0, 1, 0x20, 0, 0, 0, 0}, std::nullopt, 0},
        PartCase{"RecordHeaderCutShort", {5, 0, 0, 0, 1}, std::nullopt, 0},
        PartCase{"NestedLengthCountingLessThanItself", {10, 0, 0, 0, 1, 0x88, 2, 0, 0, 0}, std::nullopt, 0},
        PartCase{"NestedLengthPastTheOuterPart", {10, 0, 0, 0, 1, 0x88, 8, 0, 0, 0, 0, 0}, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LengthPrefixedRecordsInARow, EachReadMovesToTheNextPart)
{
    const Bytes bytes{6, 0, 0, 0, 1, 0x78, 10, 0, 0, 0, 2, 0x20, 9, 0, 0, 0};
    ByteCursor cursor(bytes);
    const auto first = readLengthPrefixedRecords(cursor);
    const auto second = readLengthPrefixedRecords(cursor);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(describe(bytes, *first), "1:120=0");
    EXPECT_EQ(describe(bytes, *second), "2:32=9");
    EXPECT_EQ(cursor.remaining(), 0u);
    EXPECT_FALSE(readLengthPrefixedRecords(cursor));
}

// A nested container's records keep their positions in the whole stream.
TEST(ContainerRecords, AreReadAtTheirPositionsInTheStream)
{
    const Bytes bytes{0xAA, 0xAA, 14, 0, 0, 0, 7, 0x88, 8, 0, 0, 0, 8, 0x10, 5, 0};
    const auto chunk = chunkRecords(bytes, 2);
    ASSERT_TRUE(chunk);
    ASSERT_EQ(chunk->size(), 1u);
    EXPECT_EQ((*chunk)[0].dataBegin, 12u);
    EXPECT_EQ((*chunk)[0].end, 16u);
    const auto nested = recordsOf(bytes, (*chunk)[0]);
    ASSERT_TRUE(nested);
    EXPECT_EQ(describe(bytes, *nested), "8:16=5");
    EXPECT_FALSE(recordsOf(bytes, *nested->begin())); // a number is no container
    EXPECT_FALSE(chunkRecords(bytes, 17));            // past the stream
}

} // namespace
} // namespace zentrope::render

namespace zentrope::render {
namespace {

// The layout version stands after the mark and a 16-bit spare; a stream
// without the mark, or too short to hold the version, has none.
TEST(LayoutVersion, ReadAfterTheMarkOrNotAtAll)
{
    const Bytes older{0xE8, 0xAC, 0x2C, 0x00, 0xE8, 0x03, 0x06, 0x01, 0x18, 0x1D};
    const Bytes later{0xE8, 0xAC, 0x2C, 0x00, 0xE8, 0x03, 0x0A, 0x00};
    EXPECT_EQ(readLayoutVersion(older), pubformat::headerLinesLayoutVersion);
    EXPECT_EQ(readLayoutVersion(later), std::uint16_t{0x000A});
    EXPECT_EQ(readLayoutVersion(Bytes(older.begin(), older.begin() + 7)), std::nullopt);
    Bytes unmarked = older;
    unmarked[0] = 0;
    EXPECT_EQ(readLayoutVersion(unmarked), std::nullopt);
}

} // namespace
} // namespace zentrope::render
