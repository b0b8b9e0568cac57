// Walking the records of a Windows metafile: one iterator that every pass of
// the player uses, and the parameters of one record read as 16-bit words
// that are zero past the record's end.
#pragma once

#include "pubformat/byte_cursor.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>

namespace zentrope::render::wmf {

/// The parameters of one record. Reads past the record's end give zero, so
/// a record shorter than its function needs draws with zeros, never with
/// the next record's bytes.
class RecordParameters {
public:
    RecordParameters(const QByteArray& data, qsizetype offset, qsizetype size);

    qint16 signedWord(qsizetype index) const;
    quint16 word(qsizetype index) const { return static_cast<quint16>(signedWord(index)); }
    quint32 doubleWord(qsizetype index) const { return word(index) | (static_cast<quint32>(word(index + 1)) << 16); }
    qsizetype wordCount() const { return m_size / 2; }
    /// The bytes from word `index` to the record's end.
    QByteArray bytesFromWord(qsizetype index) const;
    /// A COLORREF (red, green, blue, reserved) starting at word `index`.
    QColor color(qsizetype index) const;
    /// A point stored as x, y.
    QPointF point(qsizetype index) const { return QPointF(signedWord(index), signedWord(index + 1)); }
    /// A point stored as y, x, as most records store their coordinates.
    QPointF pointYX(qsizetype index) const { return QPointF(signedWord(index + 1), signedWord(index)); }
    /// A rectangle stored as bottom, right, top, left.
    QRectF rectangle(qsizetype index) const;

private:
    const QByteArray& m_data;
    qsizetype m_offset;
    qsizetype m_size;
    pubformat::ByteCursor m_parameters; // the record's parameters, and not a byte more
};

struct Record {
    std::uint16_t function;
    RecordParameters parameters;
};

/// The records from `firstRecord` on, in file order. The walk ends at the
/// end-of-file record, at a record shorter than its own header, or where
/// the data ends; a record whose size runs past the data is given with the
/// bytes that are there.
class RecordIterator {
public:
    RecordIterator(const QByteArray& data, qsizetype firstRecord) : m_data(data), m_offset(firstRecord) { }
    std::optional<Record> next();

private:
    const QByteArray& m_data;
    qsizetype m_offset;
};

/// Where a metafile's records start and the bounds a placeable header gives.
struct MetafileLayout {
    qsizetype firstRecord = 0;
    std::optional<QRectF> placeableBounds;
};

/// The layout of `data`, or none when it does not start like a WMF.
std::optional<MetafileLayout> metafileLayout(const QByteArray& data);

} // namespace zentrope::render::wmf
