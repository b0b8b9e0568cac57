// Reading a DIB through Qt's BMP reader: the file header it lacks is made
// up from the header size, the bit count and the palette length.
#include "render/pictures/dib.h"

#include "pubformat/byte_cursor.h"

#include <QtEndian>

#include <string_view>

namespace zentrope::render {
namespace {

constexpr quint32 coreHeaderSize = 12; // BITMAPCOREHEADER
constexpr quint32 infoHeaderSize = 40; // BITMAPINFOHEADER
constexpr quint32 bitFieldsCompression = 3;
constexpr quint32 bitFieldsMaskBytes = 12;
constexpr int fileHeaderSize = 14;

} // namespace

QImage imageFromDib(const QByteArray& dib)
{
    const pubformat::ByteCursor info(pubformat::bytesOf(std::string_view(dib.constData(), static_cast<std::size_t>(dib.size()))));
    const auto headerSize = info.readU32At(0);
    // The header size must be readable and the data at least as long as a core header.
    if (!headerSize || dib.size() < static_cast<qsizetype>(coreHeaderSize))
        return {};
    quint64 paletteBytes = 0;
    // A core header has the bit count at offset 10 and 3-byte palette entries: 8 bits give 768
    // bytes, 24 bits none.
    if (*headerSize == coreHeaderSize) {
        const quint16 bitCount = info.readU16At(10).value_or(0);
        paletteBytes = bitCount <= 8 ? (quint64(1) << bitCount) * 3 : 0;
    } else if (*headerSize >= infoHeaderSize && dib.size() >= static_cast<qsizetype>(infoHeaderSize)) {
        const quint16 bitCount = info.readU16At(14).value_or(0);
        const quint32 compression = info.readU32At(16).value_or(0);
        const quint32 colorsUsed = info.readU32At(32).value_or(0);
        // Colours-used wins when set; otherwise 2 to the bit count for 8 bits or fewer, in 4-byte
        // entries: 8 bits give 1024 bytes.
        paletteBytes = quint64(colorsUsed ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0)) * 4;
        // The three bitfield masks follow only a plain 40-byte header.
        if (compression == bitFieldsCompression && *headerSize == infoHeaderSize)
            paletteBytes += bitFieldsMaskBytes;
    } else {
        return {};
    }
    // Where the bits start in the made-up file: 14 + 40 + 1024 = 1078 for an 8-bit info DIB.
    const quint64 bitsOffset = fileHeaderSize + quint64(*headerSize) + paletteBytes;
    if (bitsOffset > quint64(fileHeaderSize) + quint64(dib.size()))
        return {};
    QByteArray file("BM");
    // The 12 bytes after "BM": file size, two reserved zero words, then the bits' offset at byte 8
    // (file offset 10).
    char header[12] = {};
    qToLittleEndian<quint32>(static_cast<quint32>(fileHeaderSize + dib.size()), header);
    qToLittleEndian<quint32>(static_cast<quint32>(bitsOffset), header + 8);
    file.append(header, 12);
    file.append(dib);
    QImage image;
    // A failed load leaves image null, which callers take as unreadable.
    image.loadFromData(file, "BMP");
    return image;
}

} // namespace zentrope::render
