// Face measures from the recorded originals, or read from the stand-in's own
// OS/2 and hhea tables.
#include "render/fonts/face_measures.h"

#include "render/fonts/font_data.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>

namespace zentrope::render {
namespace {

// Where the OpenType tables keep a face's vertical measures: each a signed
// 16-bit number, big-endian, at its byte offset in the table.
struct MeasureOffsets {
    qsizetype ascender;
    qsizetype descender;
    qsizetype lineGap;
};
constexpr MeasureOffsets os2Typographic{68, 70, 72}; // sTypoAscender, sTypoDescender, sTypoLineGap
constexpr MeasureOffsets hheaHorizontal{4, 6, 8};    // ascender, descender, lineGap

// The table must reach the end of lineGap, the last field: an OS/2 table needs 74 bytes, an hhea
// table 10.
std::optional<TableMeasures> measuresAt(const QByteArray& table, const MeasureOffsets& offsets)
{
    if (table.size() < offsets.lineGap + 2)
        return std::nullopt;
    const auto at = [&](qsizetype offset) { return qFromBigEndian<qint16>(table.constData() + offset); };
    return TableMeasures{at(offsets.ascender), at(offsets.descender), at(offsets.lineGap)};
}

// A negative line gap counts as zero; a recorded positive first baseline wins over ascender plus
// gap; for ascender 0.9, descender -0.2 and gap 0.1 the result is 1.0 and 1.2.
FaceMeasures measuresOf(const VerticalMeasures& measures)
{
    const double gap = std::max(0.0, measures.lineGap);
    return {measures.firstBaseline > 0 ? measures.firstBaseline : measures.ascender + gap, measures.ascender - measures.descender + gap};
}

// Measured at 1000 pixels, so dividing by 1000 gives ems; these metrics are the answer when the
// tables cannot be used.
FaceMeasures standInMeasuresOf(const QFont& font)
{
    QFont probe(font);
    probe.setPixelSize(1000);
    const QFontMetricsF metrics(probe);
    const FaceMeasures measures{metrics.ascent() / 1000.0, (metrics.ascent() + metrics.descent()) / 1000.0};
    const QRawFont raw = QRawFont::fromFont(probe);
    // Without units per em no table value can be turned into ems.
    if (raw.unitsPerEm() <= 0)
        return measures;
    const auto inEms = [&](const std::optional<TableMeasures>& table) -> std::optional<FaceMeasures> {
        if (!table)
            return std::nullopt;
        return measuresOf({table->ascender / raw.unitsPerEm(), table->descender / raw.unitsPerEm(), table->lineGap / raw.unitsPerEm()});
    };
    const std::optional<FaceMeasures> typographic = inEms(typographicMeasuresOf(raw.fontTable("OS/2"))),
                                      horizontal = inEms(horizontalHeaderMeasuresOf(raw.fontTable("hhea")));
    // The minimum is taken field by field, so the baseline and the line height may come from
    // different tables.
    if (typographic && horizontal)
        return {std::min(typographic->firstBaselineEms, horizontal->firstBaselineEms),
                std::min(typographic->singleLineEms, horizontal->singleLineEms)};
    if (typographic || horizontal)
        return typographic ? *typographic : *horizontal;
    return measures;
}

} // namespace

std::optional<TableMeasures> typographicMeasuresOf(const QByteArray& os2)
{
    return measuresAt(os2, os2Typographic);
}

std::optional<TableMeasures> horizontalHeaderMeasuresOf(const QByteArray& hhea)
{
    return measuresAt(hhea, hheaHorizontal);
}

FaceMeasures faceMeasuresOf(const QString& originalName, const QString& styleKey, const QFont& standIn, LineMeasures lines)
{
    if (const auto original = originalVerticalMeasures(originalName, styleKey, lines))
        return measuresOf(*original);
    return standInMeasuresOf(standIn);
}

} // namespace zentrope::render
