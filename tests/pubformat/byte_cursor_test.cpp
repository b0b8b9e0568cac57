// The byte cursor: reads in both byte orders within its range, reads that
// would pass its end, ranges within a larger stream, and reads at a position.
#include "pubformat/byte_cursor.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace zentrope::pubformat {
namespace {

// The first four bytes differ, so the two byte orders give different numbers. The last four set
// the top bit in either order.
constexpr std::array<std::uint8_t, 8> sample{0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF};

// A read of one width, its result widened so that one table holds them all.
using Read = std::function<std::optional<std::int64_t>(ByteCursor&)>;

// An empty optional stays empty; otherwise the value is converted to int64, so signed and unsigned
// widths share one expected column.
template <typename Number> std::optional<std::int64_t> widened(std::optional<Number> number)
{
    return number ? std::optional<std::int64_t>(*number) : std::nullopt;
}

const Read readU8 = [](ByteCursor& cursor) { return widened(cursor.readU8()); };
const Read readU16 = [](ByteCursor& cursor) { return widened(cursor.readU16()); };
const Read readU32 = [](ByteCursor& cursor) { return widened(cursor.readU32()); };
const Read readI32 = [](ByteCursor& cursor) { return widened(cursor.readI32()); };

// Reads of a span, a part, a skip or a seek: the size read, or nothing.
Read readBytes(std::size_t count)
{
    // An operation that yields no number reports its count on success, so one Read type and one
    // table cover it.
    return [count](ByteCursor& cursor) { return cursor.readBytes(count) ? std::optional<std::int64_t>(count) : std::nullopt; };
}
Read readPart(std::size_t count)
{
    return [count](ByteCursor& cursor) { return cursor.readPart(count) ? std::optional<std::int64_t>(count) : std::nullopt; };
}
Read skip(std::size_t count)
{
    return [count](ByteCursor& cursor) { return cursor.skip(count) ? std::optional<std::int64_t>(count) : std::nullopt; };
}
Read seek(std::size_t position)
{
    // seek reports the target position instead of a count.
    return [position](ByteCursor& cursor) { return cursor.seek(position) ? std::optional<std::int64_t>(position) : std::nullopt; };
}

struct ReadCase {
    const char* name;
    ByteOrder order;
    std::size_t start;
    Read read;
    std::int64_t expected;
    // The cursor must stand here after the read; start is where it is seeked to before the read.
    std::size_t positionAfter;
};

class ReadWithinBounds : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadWithinBounds, GivesTheNumberAndMovesPastIt)
{
    const ReadCase& test = GetParam();
    ByteCursor cursor(sample, test.order);
    // Seeking to start must succeed first, so any failure points at the read and not the setup.
    ASSERT_TRUE(cursor.seek(test.start));
    EXPECT_EQ(test.read(cursor), test.expected);
    EXPECT_EQ(cursor.position(), test.positionAfter);
    EXPECT_FALSE(cursor.failed());
}

// U32Little at 0 reads 01 02 03 04 as 0x04030201. I32BigNegative at 4 reads FE FF FF FF as
// 0xFEFFFFFF, which is -16777217 signed. U16EndingAtTheEnd reads bytes 6 and 7 and leaves position
// 8, equal to the size, without failing.
INSTANTIATE_TEST_SUITE_P(BothByteOrders, ReadWithinBounds,
                         ::testing::Values(ReadCase{"U8", ByteOrder::LittleEndian, 0, readU8, 0x01, 1},
                                           ReadCase{"U16Little", ByteOrder::LittleEndian, 0, readU16, 0x0201, 2},
                                           ReadCase{"U16Big", ByteOrder::BigEndian, 0, readU16, 0x0102, 2},
                                           ReadCase{"U32Little", ByteOrder::LittleEndian, 0, readU32, 0x04030201, 4},
                                           ReadCase{"U32Big", ByteOrder::BigEndian, 0, readU32, 0x01020304, 4},
                                           ReadCase{"U32LittleHighBitSet", ByteOrder::LittleEndian, 4, readU32, 0xFFFFFFFE, 8},
                                           ReadCase{"I32LittleNegative", ByteOrder::LittleEndian, 4, readI32, -2, 8},
                                           ReadCase{"I32BigNegative", ByteOrder::BigEndian, 4, readI32, -16777217, 8},
                                           ReadCase{"U16EndingAtTheEnd", ByteOrder::LittleEndian, 6, readU16, 0xFFFF, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PastEndCase {
    const char* name;
    std::size_t start;
    Read read;
};

class ReadPastTheEnd : public ::testing::TestWithParam<PastEndCase> { };

// The failed read leaves the position; the cursor stays failed, so even a
// read that would fit fails after it.
TEST_P(ReadPastTheEnd, FailsKeepsThePositionAndFailsEveryLaterRead)
{
    const PastEndCase& test = GetParam();
    ByteCursor cursor(sample);
    ASSERT_TRUE(cursor.seek(test.start));
    EXPECT_EQ(test.read(cursor), std::nullopt);
    EXPECT_TRUE(cursor.failed());
    EXPECT_EQ(cursor.position(), test.start);
    // At start 8 no byte exists, so this check is skipped. Otherwise readU8At succeeding shows
    // that the later failures come from the failed state, not from a lack of bytes.
    if (test.start < sample.size()) {
        EXPECT_TRUE(cursor.readU8At(test.start)); // a byte is there to read
    }
    EXPECT_EQ(cursor.readU8(), std::nullopt);
    // Once failed, even a zero-length skip and a seek to 0 fail, and the position stays at start.
    EXPECT_FALSE(cursor.skip(0));
    EXPECT_FALSE(cursor.seek(0));
    EXPECT_EQ(cursor.position(), test.start);
}

// Each case reaches past byte 7. U32OneByteShort at 5 needs bytes 5 to 8. readBytes(5) at 4,
// readPart(7) at 2 and skip(6) at 3 all reach 9. seek(9) is one past the size of 8.
INSTANTIATE_TEST_SUITE_P(EveryWidth, ReadPastTheEnd,
                         ::testing::Values(PastEndCase{"U8AtTheEnd", 8, readU8}, PastEndCase{"U16OneByteShort", 7, readU16},
                                           PastEndCase{"U32OneByteShort", 5, readU32}, PastEndCase{"U32ThreeBytesShort", 7, readU32},
                                           PastEndCase{"I32TwoBytesShort", 6, readI32}, PastEndCase{"BytesOneShort", 4, readBytes(5)},
                                           PastEndCase{"PartOneShort", 2, readPart(7)}, PastEndCase{"SkipOneShort", 3, skip(6)},
                                           PastEndCase{"SeekPastTheEnd", 1, seek(9)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cursor over part of the bytes reads them at their positions in the
// whole, and not a byte on either side.
TEST(ByteCursorRange, ReadsOnlyWithinItsRangeAtTheWholesPositions)
{
    // The range [2,6) keeps the whole array's positions, so the cursor starts at 2 with 4
    // remaining. This default-order cursor reads 03 04 as 0x0403.
    ByteCursor cursor(sample, 2, 6);
    EXPECT_EQ(cursor.position(), 2u);
    EXPECT_EQ(cursor.remaining(), 4u);
    EXPECT_EQ(cursor.readU16(), 0x0403);
    EXPECT_EQ(cursor.readU16At(2), 0x0403);
    EXPECT_EQ(cursor.readU16At(0), std::nullopt); // before the range
    // This read needs bytes 5 and 6, and 6 is the range's end.
    EXPECT_EQ(cursor.readU16At(5), std::nullopt); // across its end
    // Seeking before the range fails the cursor, and the position stays at 4 after the read above.
    EXPECT_FALSE(cursor.seek(1));
    EXPECT_TRUE(cursor.failed());
    EXPECT_EQ(cursor.position(), 4u);
}

TEST(ByteCursorRange, SeeksAnywhereFromItsBeginToItsEnd)
{
    ByteCursor cursor(sample, 2, 6);
    // The end, 6, is a valid seek target with nothing remaining. Seeking back to the begin then
    // reads byte 2 again.
    EXPECT_TRUE(cursor.seek(6));
    EXPECT_EQ(cursor.remaining(), 0u);
    EXPECT_TRUE(cursor.seek(2));
    EXPECT_EQ(cursor.readU8(), 0x03);
    EXPECT_FALSE(cursor.failed());
}

struct RangeCase {
    const char* name;
    std::size_t begin;
    std::size_t end;
};

class RangeOutsideTheBytes : public ::testing::TestWithParam<RangeCase> { };

TEST_P(RangeOutsideTheBytes, GivesACursorThatReadsNothing)
{
    // Each range ends past the 8 bytes or begins after its end. The cursor starts failed and
    // empty, and a read at the begin fails too.
    ByteCursor cursor(sample, GetParam().begin, GetParam().end);
    EXPECT_TRUE(cursor.failed());
    EXPECT_EQ(cursor.remaining(), 0u);
    EXPECT_EQ(cursor.readU8(), std::nullopt);
    EXPECT_EQ(cursor.readU8At(GetParam().begin), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeOutsideTheBytes,
                         ::testing::Values(RangeCase{"EndPastTheBytes", 4, 9}, RangeCase{"BeginPastEnd", 5, 4},
                                           RangeCase{"BothPastTheBytes", 20, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteCursorParts, APartReadsItsBytesAndTheCursorMovesPastThem)
{
    ByteCursor cursor(sample);
    ASSERT_TRUE(cursor.skip(1));
    // A part of 3 bytes taken from position 1 covers [1,4) with the whole's positions, and the
    // parent moves on to 4.
    auto part = cursor.readPart(3);
    ASSERT_TRUE(part);
    EXPECT_EQ(cursor.position(), 4u);
    EXPECT_EQ(part->position(), 1u);
    EXPECT_EQ(part->end(), 4u);
    EXPECT_EQ(part->readU16(), 0x0302);
    // Only byte 3 remains in the part. The part failing does not fail its parent, which goes on to
    // read byte 4.
    EXPECT_EQ(part->readU16(), std::nullopt); // one byte left in the part
    EXPECT_TRUE(part->failed());
    EXPECT_FALSE(cursor.failed());
    EXPECT_EQ(cursor.readU8(), 0xFE);
}

TEST(ByteCursorParts, APartKeepsTheByteOrder)
{
    ByteCursor cursor(sample, ByteOrder::BigEndian);
    auto part = cursor.readPart(4);
    ASSERT_TRUE(part);
    // The part inherits big-endian order, so 01 02 03 04 reads as 0x01020304.
    EXPECT_EQ(part->readU32(), 0x01020304u);
}

TEST(ByteCursorBytes, ReadsTheBytesThemselves)
{
    ByteCursor cursor(sample);
    ASSERT_TRUE(cursor.seek(3));
    const auto bytes = cursor.readBytes(2);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), (std::vector<std::uint8_t>{0x04, 0xFE}));
    EXPECT_EQ(cursor.position(), 5u);
}

TEST(ByteCursorBytes, ReadsAStringsBytes)
{
    const std::string text("\x10\x20\x30", 3);
    ByteCursor cursor(bytesOf(text), ByteOrder::BigEndian);
    EXPECT_EQ(cursor.readU16(), 0x1020);
    // The second read needs bytes 2 and 3, but the string holds only 3 bytes.
    EXPECT_EQ(cursor.readU16(), std::nullopt);
}

// Reads at a position neither move the cursor nor fail it.
TEST(ByteCursorReadAt, LeavesThePositionAndTheState)
{
    ByteCursor cursor(sample);
    // readU32At(5) would need byte 8 and returns empty, yet the cursor stays unfailed at 0, so the
    // next readU32 starts at byte 0.
    EXPECT_EQ(cursor.readU32At(4), 0xFFFFFFFEu);
    EXPECT_EQ(cursor.readU32At(5), std::nullopt);
    EXPECT_EQ(cursor.position(), 0u);
    EXPECT_FALSE(cursor.failed());
    EXPECT_EQ(cursor.readU32(), 0x04030201u);
}

TEST(ByteCursorEmpty, ADefaultCursorReadsNothing)
{
    // A default cursor has no bytes, and its first read fails it.
    ByteCursor cursor;
    EXPECT_EQ(cursor.remaining(), 0u);
    EXPECT_EQ(cursor.readU8(), std::nullopt);
    EXPECT_TRUE(cursor.failed());
}

} // namespace
} // namespace zentrope::pubformat
