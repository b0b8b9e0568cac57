// The OpenType file layout: a 12-byte header, a 16-byte record per table
// (tag, checksum, offset, length), then the tables, each on a four-byte
// boundary.
#include "render/fonts/sfnt_file.h"

#include <QtEndian>

#include <array>
#include <cstdint>

namespace zentrope::render {
namespace {

// Tables tablesOf requires: the first of them that the face lacks, or has empty, makes the whole
// result nothing.
constexpr std::array everyFontHas{"head", "hhea", "hmtx", "maxp", "cmap"};
// Carried only when non-empty; a missing one is skipped without failing.
constexpr std::array carriedIfPresent{"name", "OS/2", "post", "cvt ", "fpgm", "prep", "gasp", "GDEF", "GSUB",
                                      "GPOS", "kern", "vhea", "vmtx", "VORG", "BASE", "JSTF", "MATH"};
// The file's version tag: the CFF value when a "CFF " table is present, otherwise the TrueType
// one.
constexpr std::uint32_t trueTypeOutlines = 0x00010000, compactOutlines = 0x4F54544F; // 'OTTO'
// head's checksum adjustment is at this offset; the file's sum comes out as
// this magic number once it is set.
constexpr qsizetype checksumAdjustmentOffset = 8;
constexpr std::uint32_t checksumMagic = 0xB1B0AFBA;

void appendBigEndian16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(static_cast<char>(value & 0xFF));
}

void appendBigEndian32(QByteArray& bytes, std::uint32_t value)
{
    appendBigEndian16(bytes, static_cast<std::uint16_t>(value >> 16));
    appendBigEndian16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Sums the bytes as big-endian 32-bit words, wrapping modulo 2^32; a short last word is padded
// with zeros, so trailing bytes 01 02 03 count as 0x01020300.
std::uint32_t checksumOf(const QByteArray& bytes)
{
    std::uint32_t sum = 0;
    for (qsizetype offset = 0; offset < bytes.size(); offset += 4) {
        std::uint32_t word = 0;
        for (qsizetype index = 0; index < 4; ++index)
            word = (word << 8) | (offset + index < bytes.size() ? static_cast<std::uint8_t>(bytes[offset + index]) : 0u);
        sum += word;
    }
    return sum;
}

// The largest power of two not above count, as the directory's search
// fields want it.
std::uint16_t largestPowerOfTwoIn(std::uint16_t count)
{
    // Starts at 1, so a count of 0 also gives 1; count 5 gives 1, 2, 4 and stops as 8 exceeds 5.
    std::uint16_t power = 1;
    while (power * 2 <= count)
        power = static_cast<std::uint16_t>(power * 2);
    return power;
}

} // namespace

std::optional<SfntTables> tablesOf(const QRawFont& raw)
{
    if (!raw.isValid())
        return std::nullopt;
    SfntTables tables;
    for (const char* tag : everyFontHas) {
        QByteArray table = raw.fontTable(tag);
        if (table.isEmpty())
            return std::nullopt;
        tables.emplace(QByteArray(tag), std::move(table));
    }
    const QByteArray glyphs = raw.fontTable("glyf"), locations = raw.fontTable("loca"), compact = raw.fontTable("CFF ");
    // glyf outlines need both glyf and loca, and win over CFF when a face has both.
    if (!glyphs.isEmpty() && !locations.isEmpty()) {
        tables.emplace(QByteArray("glyf"), glyphs);
        tables.emplace(QByteArray("loca"), locations);
    } else if (!compact.isEmpty()) {
        tables.emplace(QByteArray("CFF "), compact);
    } else {
        return std::nullopt;
    }
    for (const char* tag : carriedIfPresent)
        if (QByteArray table = raw.fontTable(tag); !table.isEmpty())
            tables.emplace(QByteArray(tag), std::move(table));
    return tables;
}

QByteArray sfntFileOf(const SfntTables& tables)
{
    const auto count = static_cast<std::uint16_t>(tables.size());
    const std::uint16_t power = largestPowerOfTwoIn(count);
    QByteArray file;
    appendBigEndian32(file, tables.contains("CFF ") ? compactOutlines : trueTypeOutlines);
    appendBigEndian16(file, count);
    // The search fields for 5 tables: power 4, searchRange 64, entrySelector 2 (the loop below
    // finds log2 of power), rangeShift 80 - 64 = 16.
    appendBigEndian16(file, static_cast<std::uint16_t>(power * 16));
    std::uint16_t selector = 0;
    while ((1u << (selector + 1)) <= power)
        ++selector;
    appendBigEndian16(file, selector);
    appendBigEndian16(file, static_cast<std::uint16_t>(count * 16 - power * 16));
    QByteArray body;
    qsizetype headOffset = -1;
    // Header plus one 16-byte record per table; the first table starts here and each later offset
    // adds the padded body so far.
    const qsizetype directoryEnd = 12 + 16 * qsizetype(count);
    // std::map walks tags in byte order, which gives the sorted directory the format requires.
    for (const auto& [tag, content] : tables) {
        QByteArray table = content;
        // head's adjustment is zeroed before its own checksum is taken, and its place in the file
        // is kept for the final write.
        if (tag == "head" && table.size() >= checksumAdjustmentOffset + 4) {
            qToBigEndian<std::uint32_t>(0, table.data() + checksumAdjustmentOffset);
            headOffset = directoryEnd + body.size();
        }
        // The tag is padded with spaces or cut to exactly four bytes.
        file.append(tag.leftJustified(4, ' ', true));
        appendBigEndian32(file, checksumOf(table));
        appendBigEndian32(file, static_cast<std::uint32_t>(directoryEnd + body.size()));
        appendBigEndian32(file, static_cast<std::uint32_t>(table.size()));
        body.append(table);
        // Pads the body to a four-byte boundary: a body of 54 bytes gets (4 - 2) % 4 = 2 zero
        // bytes.
        body.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
    }
    file.append(body);
    // Written last, after every checksum, because the whole-file sum covers them; with the field
    // zeroed, the file then sums to the magic number.
    if (headOffset >= 0)
        qToBigEndian<std::uint32_t>(checksumMagic - checksumOf(file), file.data() + headOffset + checksumAdjustmentOffset);
    return file;
}

QByteArray namingTableOf(const QString& family, const QString& subfamily, const QString& postScriptName)
{
    // Windows platform, Unicode BMP encoding, US English.
    constexpr std::uint16_t windows = 3, unicodeBmp = 1, usEnglish = 0x0409;
    constexpr std::uint16_t familyId = 1, subfamilyId = 2, fullNameId = 4, postScriptId = 6;
    // "Regular" is left out of the full name: "Foo" with "Bold" gives "Foo Bold", while "Foo" with
    // "Regular" gives "Foo".
    const QString fullName = subfamily == QLatin1String("Regular") ? family : family + u' ' + subfamily;
    const std::array<std::pair<std::uint16_t, QString>, 4> names{
        {{familyId, family}, {subfamilyId, subfamily}, {fullNameId, fullName}, {postScriptId, postScriptName}}};
    QByteArray strings;
    QByteArray table;
    appendBigEndian16(table, 0);
    appendBigEndian16(table, static_cast<std::uint16_t>(names.size()));
    // Strings begin after the 6-byte header and 12 bytes per record, so at 54 for the four names.
    appendBigEndian16(table, static_cast<std::uint16_t>(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        QByteArray encoded;
        // Encoded as UTF-16 code units, big-endian; a character outside the BMP takes two units.
        for (const QChar character : text)
            appendBigEndian16(encoded, character.unicode());
        appendBigEndian16(table, windows);
        appendBigEndian16(table, unicodeBmp);
        appendBigEndian16(table, usEnglish);
        appendBigEndian16(table, id);
        appendBigEndian16(table, static_cast<std::uint16_t>(encoded.size()));
        // The offset counts from the start of the string storage, not from the table's start.
        appendBigEndian16(table, static_cast<std::uint16_t>(strings.size()));
        strings.append(encoded);
    }
    return table + strings;
}

} // namespace zentrope::render
