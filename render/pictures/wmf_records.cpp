// The record walk of the WMF player. Sizes are counted in 16-bit words in a
// 32-bit field; they are multiplied in 64 bits so that a damaged size can
// neither wrap round nor step backwards.
#include "render/pictures/wmf_records.h"

#include "render/pictures/wmf_constants.h"

#include <QtEndian>

#include <algorithm>

namespace zentrope::render::wmf {

RecordParameters::RecordParameters(const QByteArray& data, qsizetype offset, qsizetype size)
    : m_data(data), m_offset(offset), m_size(std::max<qsizetype>(0, size))
{ }

qint16 RecordParameters::signedWord(qsizetype index) const
{
    if (index < 0 || index * 2 + 2 > m_size)
        return 0;
    return qFromLittleEndian<qint16>(m_data.constData() + m_offset + index * 2);
}

QByteArray RecordParameters::bytesFromWord(qsizetype index) const
{
    return index >= 0 && index * 2 < m_size ? m_data.mid(m_offset + index * 2, m_size - index * 2) : QByteArray();
}

QColor RecordParameters::color(qsizetype index) const
{
    const quint32 value = doubleWord(index);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QRectF RecordParameters::rectangle(qsizetype index) const
{
    const double bottom = signedWord(index), right = signedWord(index + 1);
    const double top = signedWord(index + 2), left = signedWord(index + 3);
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

std::optional<Record> RecordIterator::next()
{
    constexpr qsizetype headerBytes = RECORD_HEADER_WORDS * 2;
    if (m_offset + headerBytes > m_data.size())
        return std::nullopt;
    const quint32 sizeInWords = qFromLittleEndian<quint32>(m_data.constData() + m_offset);
    const quint16 function = qFromLittleEndian<quint16>(m_data.constData() + m_offset + 4);
    if (function == META_EOF || sizeInWords < RECORD_HEADER_WORDS)
        return std::nullopt;
    const qsizetype size = static_cast<qsizetype>(sizeInWords) * 2;
    const qsizetype present = std::min(size, m_data.size() - m_offset);
    Record record{function, RecordParameters(m_data, m_offset + headerBytes, present - headerBytes)};
    m_offset += size;
    return record;
}

std::optional<MetafileLayout> metafileLayout(const QByteArray& data)
{
    if (data.size() < METAFILE_HEADER_WORDS * 2)
        return std::nullopt;
    MetafileLayout layout;
    if (qFromLittleEndian<quint32>(data.constData()) == PLACEABLE_KEY) {
        if (data.size() < PLACEABLE_HEADER_BYTES + METAFILE_HEADER_WORDS * 2)
            return std::nullopt;
        const auto word = [&](int offset) { return static_cast<double>(qFromLittleEndian<qint16>(data.constData() + offset)); };
        layout.placeableBounds = QRectF(QPointF(word(6), word(8)), QPointF(word(10), word(12)));
        layout.firstRecord = PLACEABLE_HEADER_BYTES;
    }
    const char* header = data.constData() + layout.firstRecord;
    const quint16 type = qFromLittleEndian<quint16>(header);
    const quint16 headerWords = qFromLittleEndian<quint16>(header + 2);
    // A placeable header vouches for the file; a plain one must say it is a
    // metafile in memory (1) or on disk (2) with the usual header length.
    if (!layout.placeableBounds && !((type == 1 || type == 2) && headerWords == METAFILE_HEADER_WORDS))
        return std::nullopt;
    layout.firstRecord += static_cast<qsizetype>(headerWords) * 2;
    return layout;
}

} // namespace zentrope::render::wmf
