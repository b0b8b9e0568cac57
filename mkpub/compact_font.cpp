// The compact glyph: a simple glyph gives 0x7FFF, its contour count and its
// bounding box, each contour's point count as a difference (255UShort),
// then a flag byte per point (bit 7 set: off the curve; the rest: the
// triplet coding of its move) and the moves, then its push count (0) and
// instruction count; a composite glyph gives -1, its bounding box and its
// components as they are (with the same two counts when it has
// instructions, which this writer leaves out: see writeComposite). Every move is written in the coding of 16 bits for each
// axis, which holds any move.
#include "mkpub/compact_font.h"

#include "mkpub/big_endian.h"
#include "pubformat/byte_cursor.h"

#include <cstdlib>
#include <map>
#include <string>

namespace zentrope::mkpub {

namespace {

using pubformat::ByteCursor;
using pubformat::ByteOrder;

// The sfnt offset table is 12 bytes long, and each directory entry is 16 bytes: tag, checksum,
// offset and length.
constexpr std::size_t offsetTableSize = 12, directoryEntrySize = 16;
// These are the byte offsets of indexToLocFormat in head and of numGlyphs in maxp.
constexpr std::size_t headIndexToLocFormat = 50, maxpNumGlyphs = 4;
// The triplet codings with 16 bits for x and for y, by the moves' signs.
constexpr std::uint8_t wideMoveCoding = 124, positiveX = 1, positiveY = 2;
constexpr std::uint8_t offCurve = 0x80;
constexpr std::int16_t explicitBoundingBox = 0x7FFF;
// In 255UShort, values below 253 take one byte; larger ones take 253 and then two bytes, so 252 is
// one byte and 253 is 253 00 FD.
constexpr std::uint8_t wordFollows = 253;
// In the control value coding, 238 comes before each value written as a full 16-bit word.
constexpr std::uint8_t cvtWordFollows = 238;
// Simple glyph flags.
constexpr std::uint8_t onCurvePoint = 0x01, xShort = 0x02, yShort = 0x04, repeatFlag = 0x08, xSameOrPositive = 0x10, ySameOrPositive = 0x20;
// Composite glyph flags.
constexpr std::uint16_t argumentsAreWords = 0x0001, haveScale = 0x0008, moreComponents = 0x0020, haveXYScale = 0x0040,
                        haveTwoByTwo = 0x0080, haveInstructions = 0x0100;

Error unreadableFont(const std::string& reason)
{
    return failure("The font cannot be compacted: " + reason);
}

using Tables = std::map<std::string, std::span<const std::uint8_t>>;

// Skips the 4-byte sfnt version, reads the table count and walks the directory from byte 12,
// skipping each entry's checksum. Tables come back in tag order.
Result<Tables> tablesOf(std::span<const std::uint8_t> font)
{
    ByteCursor cursor(font, ByteOrder::BigEndian);
    cursor.skip(4);
    const auto count = cursor.readU16();
    // A missing count, or a font shorter than the 12-byte offset table, fails here.
    if (!count || !cursor.seek(offsetTableSize))
        return unreadableFont("its table directory is cut short.");
    Tables tables;
    for (std::uint16_t index = 0; index < *count; ++index) {
        const auto tag = cursor.readBytes(4);
        cursor.skip(4);
        const auto offset = cursor.readU32();
        const auto length = cursor.readU32();
        // Comparing the length with size − offset checks the range without the overflow that
        // offset + length could reach.
        if (cursor.failed() || *offset > font.size() || *length > font.size() - *offset)
            return unreadableFont("its table directory is cut short or points past its end.");
        // A tag that appears twice keeps its last entry.
        tables[std::string(tag->begin(), tag->end())] = font.subspan(*offset, *length);
    }
    return tables;
}

void append255UShort(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    if (value < wordFollows) {
        out.push_back(static_cast<std::uint8_t>(value));
        return;
    }
    out.push_back(wordFollows);
    appendU16BigEndian(out, value);
}

class GlyphWriter {
public:
    // The outlines go into blocks[0], the same vector compactFontOf is filling with the tables, so
    // glyf's data lands at its own place in table order. Instruction bytes go into blocks[2].
    explicit GlyphWriter(CompactFont& blocks) : m_outlines(blocks[0]), m_instructions(blocks[2]) { }

    Status write(std::span<const std::uint8_t> glyph)
    {
        ByteCursor cursor(glyph, ByteOrder::BigEndian);
        // An empty glyph, whose loca range is zero bytes long, has no contour count and is written
        // as a count of 0.
        const auto contours = cursor.readU16();
        if (!contours) {
            appendU16BigEndian(m_outlines, 0);
            return {};
        }
        const auto box = cursor.readBytes(8);
        if (!box)
            return unreadableFont("a glyph is cut short.");
        // A negative contour count marks a composite glyph.
        if (static_cast<std::int16_t>(*contours) < 0)
            return writeComposite(cursor, *box);
        // A glyph with zero contours keeps only its count; its bounding box is dropped.
        if (*contours == 0) {
            appendU16BigEndian(m_outlines, 0);
            return {};
        }
        return writeSimple(cursor, *contours, *box);
    }

private:
    struct Point {
        int x = 0;
        int y = 0;
        bool onCurve = false;
    };

    Status writeSimple(ByteCursor& cursor, std::uint16_t contours, std::span<const std::uint8_t> box)
    {
        appendU16BigEndian(m_outlines, static_cast<std::uint16_t>(explicitBoundingBox));
        appendU16BigEndian(m_outlines, contours);
        m_outlines.insert(m_outlines.end(), box.begin(), box.end());
        // End points are written as differences from the previous end; the first is written as
        // read. Ends 3 and 7 become 3 and 4. An end equal to the one before it is accepted.
        std::uint16_t lastEnd = 0;
        for (std::uint16_t contour = 0; contour < contours; ++contour) {
            const auto end = cursor.readU16();
            if (!end || (contour > 0 && *end < lastEnd))
                return unreadableFont("a glyph's contours are cut short or out of order.");
            append255UShort(m_outlines, static_cast<std::uint16_t>(*end - (contour > 0 ? lastEnd : 0)));
            lastEnd = *end;
        }
        const auto instructions = readInstructions(cursor);
        if (!instructions)
            return unreadableFont("a glyph's instructions are cut short.");
        // The point count is the last end point + 1: a last end of 7 gives 8 points.
        std::vector<Point> points(static_cast<std::size_t>(lastEnd) + 1);
        if (!readPoints(cursor, points))
            return unreadableFont("a glyph's points are cut short.");
        std::vector<std::uint8_t> moves;
        Point previous;
        for (const Point& point : points) {
            const int dx = point.x - previous.x, dy = point.y - previous.y;
            // Each flag combines the off-curve bit, coding 124 and the sign bits. An on-curve move
            // of (−5, 10) gives 124 | 2 = 126, followed by 0005 000A. The moves are gathered apart
            // from the flags, so every flag comes before any move.
            m_outlines.push_back(static_cast<std::uint8_t>((point.onCurve ? 0 : offCurve) | wideMoveCoding | (dx >= 0 ? positiveX : 0)
                                                           | (dy >= 0 ? positiveY : 0)));
            appendU16BigEndian(moves, static_cast<std::uint16_t>(std::abs(dx)));
            appendU16BigEndian(moves, static_cast<std::uint16_t>(std::abs(dy)));
            // Each move is relative to the point before it; the first is relative to (0, 0).
            previous = point;
        }
        m_outlines.insert(m_outlines.end(), moves.begin(), moves.end());
        writeInstructions(*instructions);
        return {};
    }

    // A count, then that many bytes.
    static std::optional<std::span<const std::uint8_t>> readInstructions(ByteCursor& cursor)
    {
        const auto count = cursor.readU16();
        if (!count)
            return std::nullopt;
        return cursor.readBytes(*count);
    }

    static bool readPoints(ByteCursor& cursor, std::vector<Point>& points)
    {
        std::vector<std::uint8_t> flags;
        // A flag with the repeat bit is followed by a count of extra copies. The copies can
        // overshoot the point count and are cut back below.
        while (flags.size() < points.size()) {
            const auto flag = cursor.readU8();
            if (!flag)
                return false;
            flags.push_back(*flag);
            if (*flag & repeatFlag) {
                const auto repeats = cursor.readU8();
                if (!repeats)
                    return false;
                flags.insert(flags.end(), *repeats, *flag);
            }
        }
        flags.resize(points.size());
        // A short value is one unsigned byte whose sign comes from the same-or-positive bit. A
        // long value with that bit clear is a signed 16-bit delta. A long value with the bit set
        // repeats the previous coordinate. Bytes that are missing read as 0, and the failed()
        // check at the end catches them.
        const auto readAxis = [&](std::uint8_t isShort, std::uint8_t sameOrPositive, int Point::*axis) {
            int value = 0;
            for (std::size_t index = 0; index < points.size(); ++index) {
                if (flags[index] & isShort) {
                    const auto delta = cursor.readU8();
                    value += (flags[index] & sameOrPositive) ? delta.value_or(0) : -delta.value_or(0);
                } else if (!(flags[index] & sameOrPositive)) {
                    value += static_cast<std::int16_t>(cursor.readU16().value_or(0));
                }
                points[index].*axis = value;
            }
        };
        readAxis(xShort, xSameOrPositive, &Point::x);
        readAxis(yShort, ySameOrPositive, &Point::y);
        for (std::size_t index = 0; index < points.size(); ++index)
            points[index].onCurve = flags[index] & onCurvePoint;
        return !cursor.failed();
    }

    Status writeComposite(ByteCursor& cursor, std::span<const std::uint8_t> box)
    {
        appendU16BigEndian(m_outlines, 0xFFFF);
        m_outlines.insert(m_outlines.end(), box.begin(), box.end());
        std::uint16_t flags = 0;
        do {
            const auto flag = cursor.readU16();
            if (!flag)
                return unreadableFont("a composite glyph is cut short.");
            flags = *flag;
            // A component holds its flags and glyph index (2 bytes), its arguments (4 or 2) and
            // its transform (8, 4, 2 or 0). Word arguments with separate x and y scales give 2 + 4
            // + 4 = 10.
            const std::size_t size = 2 + ((flags & argumentsAreWords) ? 4 : 2)
                + ((flags & haveTwoByTwo)      ? 8
                       : (flags & haveXYScale) ? 4
                       : (flags & haveScale)   ? 2
                                               : 0);
            const auto component = cursor.readBytes(size);
            if (!component)
                return unreadableFont("a composite glyph is cut short.");
            // Only the last component's flags lose the instruction bit, so no instructions are
            // expected after the composite.
            appendU16BigEndian(m_outlines, (flags & moreComponents) ? flags : static_cast<std::uint16_t>(flags & ~haveInstructions));
            m_outlines.insert(m_outlines.end(), component->begin(), component->end());
        } while (flags & moreComponents);
        // libeot 0.01 (Debian 12's) rebuilds a composite glyph's
        // instructions without their count, which breaks the glyph: the
        // composite goes without them.
        return {};
    }

    void writeInstructions(std::span<const std::uint8_t> instructions)
    {
        // The push count (0) and the instruction count come first, both as 255UShort; the
        // instruction bytes themselves go to the instruction block.
        append255UShort(m_outlines, 0);
        append255UShort(m_outlines, static_cast<std::uint16_t>(instructions.size()));
        m_instructions.insert(m_instructions.end(), instructions.begin(), instructions.end());
    }

    std::vector<std::uint8_t>& m_outlines;
    std::vector<std::uint8_t>& m_instructions;
};

Status writeGlyphs(const Tables& tables, CompactFont& blocks)
{
    // compactFontOf has already made sure glyf is present, so only head, maxp and loca are checked
    // here.
    const auto head = tables.find("head"), maxp = tables.find("maxp"), loca = tables.find("loca"), glyf = tables.find("glyf");
    if (head == tables.end() || maxp == tables.end() || loca == tables.end())
        return unreadableFont("it has glyph outlines but no head, maxp or loca table.");
    const ByteCursor headCursor(head->second, ByteOrder::BigEndian), maxpCursor(maxp->second, ByteOrder::BigEndian);
    // A nonzero indexToLocFormat means 32-bit offsets; short offsets store half the byte offset.
    const auto longOffsets = headCursor.readU16At(headIndexToLocFormat);
    const auto glyphCount = maxpCursor.readU16At(maxpNumGlyphs);
    if (!longOffsets || !glyphCount)
        return unreadableFont("its head or maxp table is cut short.");
    ByteCursor locaCursor(loca->second, ByteOrder::BigEndian);
    const auto offset = [&]() -> std::optional<std::uint32_t> {
        if (*longOffsets)
            return locaCursor.readU32();
        const auto half = locaCursor.readU16();
        return half ? std::optional<std::uint32_t>(2u * *half) : std::nullopt;
    };
    GlyphWriter writer(blocks);
    // loca holds one offset more than there are glyphs, and each glyph runs from its offset to the
    // next. With short offsets 0 and 10, glyph 0 spans bytes 0 to 20.
    std::optional<std::uint32_t> start = offset();
    for (std::uint16_t glyph = 0; glyph < *glyphCount; ++glyph) {
        const std::optional<std::uint32_t> end = offset();
        // Because start ≤ end ≤ glyf's size, the subspan stays inside glyf.
        if (!start || !end || *end < *start || *end > glyf->second.size())
            return unreadableFont("its loca table is cut short or points past glyf.");
        TRY_STATUS(writer.write(glyf->second.subspan(*start, *end - *start)));
        start = end;
    }
    return {};
}

void writeControlValues(std::span<const std::uint8_t> cvt, std::vector<std::uint8_t>& out)
{
    ByteCursor cursor(cvt, ByteOrder::BigEndian);
    // The count is the number of whole 16-bit values; an odd last byte fails readU16 and ends the
    // loop.
    appendU16BigEndian(out, static_cast<std::uint16_t>(cvt.size() / 2));
    std::uint16_t last = 0;
    while (const auto value = cursor.readU16()) {
        out.push_back(cvtWordFollows);
        // Each value is written as its difference from the one before it, wrapping in 16 bits: 100
        // then 90 gives 238 0064, 238 FFF6.
        appendU16BigEndian(out, static_cast<std::uint16_t>(*value - last));
        last = *value;
    }
}

} // namespace

Result<CompactFont> compactFontOf(std::span<const std::uint8_t> trueType)
{
    Tables tables = TRY(tablesOf(trueType));
    // hdmx and VDMX are left out of both the data and the table count.
    tables.erase("hdmx");
    tables.erase("VDMX");
    if (!tables.contains("glyf"))
        return unreadableFont("it has no TrueType outlines (glyf).");
    CompactFont blocks;
    std::vector<std::uint8_t>& font = blocks[0];
    // The sfnt version is copied; tablesOf has already required at least 12 bytes.
    font.assign(trueType.begin(), trueType.begin() + 4);
    appendU16BigEndian(font, static_cast<std::uint16_t>(tables.size()));
    // The directory is zero-filled here, and each entry is written once its table has been placed.
    font.resize(offsetTableSize + directoryEntrySize * tables.size());
    std::size_t entry = offsetTableSize;
    for (const auto& [tag, data] : tables) {
        // Each table starts on a 4-byte boundary.
        while (font.size() % 4)
            font.push_back(0);
        const std::size_t start = font.size();
        // The glyph writer appends to blocks[0], which is this same vector, so the outlines become
        // glyf's data here.
        if (tag == "glyf")
            TRY_STATUS(writeGlyphs(tables, blocks));
        else if (tag == "cvt ")
            writeControlValues(data, font);
        else if (tag != "loca")
            font.insert(font.end(), data.begin(), data.end());
        std::vector<std::uint8_t> directoryEntry(tag.begin(), tag.end());
        // The checksum is left as zero.
        appendBigEndian(directoryEntry, 0, 4);
        appendBigEndian(directoryEntry, static_cast<std::uint32_t>(start), 4);
        appendBigEndian(directoryEntry, static_cast<std::uint32_t>(font.size() - start), 4);
        std::copy(directoryEntry.begin(), directoryEntry.end(), font.begin() + static_cast<std::ptrdiff_t>(entry));
        entry += directoryEntrySize;
    }
    return blocks;
}

} // namespace zentrope::mkpub
