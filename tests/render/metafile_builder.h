// Writes Windows metafiles record by record, in 16-bit words, for the WMF
// player's tests and the fuzzer's seed inputs.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <vector>

namespace zentrope::render {

// Records are only collected here. build() puts the header before them and the closing record
// after, so the builder can be reused.
class MetafileBuilder {
public:
    MetafileBuilder& record(quint16 function, std::vector<qint16> parameters)
    {
        // The size counts 16-bit words: two for the size itself, one for the function, plus the
        // parameters. For example, select(1) is 4 words, stored low word first.
        const quint32 size = 3 + static_cast<quint32>(parameters.size());
        m_records.push_back(static_cast<qint16>(size & 0xFFFF));
        m_records.push_back(static_cast<qint16>(size >> 16));
        m_records.push_back(static_cast<qint16>(function));
        m_records.insert(m_records.end(), parameters.begin(), parameters.end());
        return *this;
    }
    MetafileBuilder& window(qint16 x, qint16 y, qint16 width, qint16 height)
    {
        // SETWINDOWORG and SETWINDOWEXT take their parameters in reverse, y before x and height
        // before width.
        return record(0x020B, {y, x}).record(0x020C, {height, width});
    }
    MetafileBuilder& solidBrush(quint8 red, quint8 green, quint8 blue)
    {
        // CREATEBRUSHINDIRECT with style 0, a solid brush, the colour split as red | green << 8
        // then blue, and hatch 0.
        return record(0x02FC, {0, static_cast<qint16>(red | (green << 8)), blue, 0});
    }
    // CREATEPENINDIRECT with style 5, a null pen.
    MetafileBuilder& nullPen() { return record(0x02FA, {5, 0, 0, 0, 0}); }
    MetafileBuilder& select(qint16 index) { return record(0x012D, {index}); }

    QByteArray build() const
    {
        // A memory metafile header of 9 words, version 0x0300, room for two objects, and a largest
        // record of 0. Its size is filled in below.
        std::vector<qint16> words = {1, 9, 0x0300, 0, 0, 2, 0, 0, 0};
        std::vector<qint16> records = m_records;
        records.insert(records.end(), {3, 0, 0}); // the closing record
        // The file's size in words covers the header, the records and the closing record. A lone
        // select(1) gives 9 + 4 + 3 = 16.
        const quint32 total = static_cast<quint32>(words.size() + records.size());
        words[3] = static_cast<qint16>(total & 0xFFFF);
        words[4] = static_cast<qint16>(total >> 16);
        words.insert(words.end(), records.begin(), records.end());
        QByteArray bytes(static_cast<qsizetype>(words.size() * 2), '\0');
        for (std::size_t index = 0; index < words.size(); ++index)
            qToLittleEndian<qint16>(words[index], bytes.data() + index * 2);
        return bytes;
    }

private:
    std::vector<qint16> m_records;
};

} // namespace zentrope::render
