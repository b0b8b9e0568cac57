// The record walk of the WMF player. Sizes are counted in 16-bit words in a
// 32-bit field; they are multiplied in 64 bits so that a damaged size can
// neither wrap round nor step backwards.
#include "render/pictures/wmf_records.h"

#include "render/pictures/wmf_constants.h"

#include <algorithm>
#include <string_view>

namespace zentrope::render::wmf {

namespace {

// The cursor sees all of data but reads only bytes in [begin, end), so its At reads take offsets
// into the whole array rather than into the range.
pubformat::ByteCursor cursorOver(const QByteArray& data, qsizetype begin, qsizetype end)
{
    return pubformat::ByteCursor(pubformat::bytesOf(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))),
                                 static_cast<std::size_t>(begin), static_cast<std::size_t>(end));
}

} // namespace

// A negative size is treated as an empty record, so every read from it gives zero.
RecordParameters::RecordParameters(const QByteArray& data, qsizetype offset, qsizetype size)
    : m_data(data), m_offset(offset), m_size(std::max<qsizetype>(0, size)), m_parameters(cursorOver(data, m_offset, m_offset + m_size))
{ }

qint16 RecordParameters::signedWord(qsizetype index) const
{
    if (index < 0)
        return 0;
    // Word index lies index*2 bytes into the parameters: with parameters at byte 100, word 2 comes
    // from bytes 104 and 105.
    return static_cast<qint16>(m_parameters.readU16At(static_cast<std::size_t>(m_offset + index * 2)).value_or(0));
}

QByteArray RecordParameters::bytesFromWord(qsizetype index) const
{
    // With 10 parameter bytes, index 3 gives the last 4 bytes, and index 5 or more gives an empty
    // array.
    return index >= 0 && index * 2 < m_size ? m_data.mid(m_offset + index * 2, m_size - index * 2) : QByteArray();
}

QColor RecordParameters::color(qsizetype index) const
{
    const quint32 value = doubleWord(index);
    // The low byte is red, then green, then blue, and the top byte is dropped, so 0x0000FF00 gives
    // pure green.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QRectF RecordParameters::rectangle(qsizetype index) const
{
    const double bottom = signedWord(index), right = signedWord(index + 1);
    const double top = signedWord(index + 2), left = signedWord(index + 3);
    // normalized() keeps the width and height positive even when the stored top lies below the
    // bottom.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

std::optional<Record> RecordIterator::next()
{
    constexpr qsizetype headerBytes = RECORD_HEADER_WORDS * 2;
    if (m_offset + headerBytes > m_data.size())
        return std::nullopt;
    pubformat::ByteCursor header = cursorOver(m_data, m_offset, m_offset + headerBytes);
    const quint32 sizeInWords = header.readU32().value_or(0);
    const quint16 function = header.readU16().value_or(0);
    // A stated size smaller than the header would not move the walk forward, so it ends the walk
    // as the end-of-file record does.
    if (function == META_EOF || sizeInWords < RECORD_HEADER_WORDS)
        return std::nullopt;
    const qsizetype size = static_cast<qsizetype>(sizeInWords) * 2;
    const qsizetype present = std::min(size, m_data.size() - m_offset);
    Record record{function, RecordParameters(m_data, m_offset + headerBytes, present - headerBytes)};
    // The offset steps by the full stated size, so after a record cut short by the data the next
    // call finds no header and the walk ends.
    m_offset += size;
    return record;
}

std::optional<MetafileLayout> metafileLayout(const QByteArray& data)
{
    if (data.size() < METAFILE_HEADER_WORDS * 2)
        return std::nullopt;
    const pubformat::ByteCursor file = cursorOver(data, 0, data.size());
    MetafileLayout layout;
    if (file.readU32At(0) == PLACEABLE_KEY) {
        if (data.size() < PLACEABLE_HEADER_BYTES + METAFILE_HEADER_WORDS * 2)
            return std::nullopt;
        const auto word = [&](std::size_t offset) { return static_cast<double>(static_cast<qint16>(file.readU16At(offset).value_or(0))); };
        // The bounds are the signed words at bytes 6, 8, 10 and 12, read as left, top, right,
        // bottom.
        layout.placeableBounds = QRectF(QPointF(word(6), word(8)), QPointF(word(10), word(12)));
        layout.firstRecord = PLACEABLE_HEADER_BYTES;
    }
    const auto firstRecord = static_cast<std::size_t>(layout.firstRecord);
    const quint16 type = file.readU16At(firstRecord).value_or(0);
    const quint16 headerWords = file.readU16At(firstRecord + 2).value_or(0);
    // A placeable header vouches for the file; a plain one must say it is a
    // metafile in memory (1) or on disk (2) with the usual header length.
    if (!layout.placeableBounds && !((type == 1 || type == 2) && headerWords == METAFILE_HEADER_WORDS))
        return std::nullopt;
    // The records start past the plain header, however many words that header says it holds.
    layout.firstRecord += static_cast<qsizetype>(headerWords) * 2;
    return layout;
}

} // namespace zentrope::render::wmf
