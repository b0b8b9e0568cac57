// The name table holds Windows Unicode records (platform 3, encoding 1,
// English) for the family, the style, the full name and the PostScript
// name, their texts UTF-16 big-endian.
#include "mkpub/font_renaming.h"

#include "mkpub/big_endian.h"
#include "mkpub/text_encoding.h"

#include <iterator>

namespace zentrope::mkpub {

namespace {

// The sfnt offset table is 12 bytes with the table count as a big-endian 16-bit value at byte 4,
// and each 16-byte directory entry holds a tag, a checksum, an offset (at byte 8) and a length (at
// byte 12).
constexpr std::size_t tableCountOffset = 4, offsetTableSize = 12, directoryEntrySize = 16;
constexpr std::uint16_t windowsPlatform = 3, unicodeEncoding = 1, englishLanguage = 0x409;
constexpr std::uint16_t familyName = 1, styleName = 2, fullName = 4, postScriptNameId = 6;
constexpr std::size_t nameHeaderSize = 6, nameRecordSize = 12;

// Builds a format-0 name table: a 6-byte header, four 12-byte records, then one string storage
// area that holds the four UTF-16 texts back to back.
std::vector<std::uint8_t> nameTable(const std::string& family, const std::string& postScriptName)
{
    const std::pair<std::uint16_t, std::string> names[]
        = {{familyName, family}, {styleName, "Regular"}, {fullName, family}, {postScriptNameId, postScriptName}};
    std::vector<std::uint8_t> table, strings;
    appendU16BigEndian(table, 0);
    appendU16BigEndian(table, static_cast<std::uint16_t>(std::size(names)));
    // The storage offset is counted from the table's start and is past the header and records: 6 +
    // 12 × 4 = 54.
    appendU16BigEndian(table, static_cast<std::uint16_t>(nameHeaderSize + nameRecordSize * std::size(names)));
    for (const auto& [id, text] : names) {
        const std::size_t start = strings.size();
        for (const char16_t unit : toUtf16(text))
            appendU16BigEndian(strings, unit);
        for (const std::uint16_t field : {windowsPlatform, unicodeEncoding, englishLanguage, id})
            appendU16BigEndian(table, field);
        // Length and offset are in bytes and relative to the storage area, so a family "Ab" gets
        // length 4 at offset 0, and the next text starts at 4.
        appendU16BigEndian(table, static_cast<std::uint16_t>(strings.size() - start));
        appendU16BigEndian(table, static_cast<std::uint16_t>(start));
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

} // namespace

std::vector<std::uint8_t> renamedFont(std::span<const std::uint8_t> trueType, const std::string& family, const std::string& postScriptName)
{
    if (trueType.size() < offsetTableSize)
        return {};
    const std::size_t tableCount = (std::size_t{trueType[tableCountOffset]} << 8) | trueType[tableCountOffset + 1];
    if (trueType.size() < offsetTableSize + directoryEntrySize * tableCount)
        return {};
    std::vector<std::uint8_t> font(trueType.begin(), trueType.end());
    // Padding to a multiple of four makes the appended table start on a four-byte boundary, as
    // sfnt table offsets are.
    while (font.size() % 4)
        font.push_back(0);
    const std::vector<std::uint8_t> table = nameTable(family, postScriptName);
    for (std::size_t index = 0; index < tableCount; ++index) {
        const std::size_t entry = offsetTableSize + directoryEntrySize * index;
        if (std::string(font.begin() + static_cast<std::ptrdiff_t>(entry), font.begin() + static_cast<std::ptrdiff_t>(entry) + 4) != "name")
            continue;
        std::vector<std::uint8_t> place;
        // The new offset is the padded size, which is exactly where the table is appended after
        // the loop. Every entry tagged "name" is repointed, and the old table's bytes stay in the
        // file.
        appendBigEndian(place, static_cast<std::uint32_t>(font.size()), 4);
        appendBigEndian(place, static_cast<std::uint32_t>(table.size()), 4);
        std::copy(place.begin(), place.end(), font.begin() + static_cast<std::ptrdiff_t>(entry) + 8);
    }
    font.insert(font.end(), table.begin(), table.end());
    return font;
}

} // namespace zentrope::mkpub
