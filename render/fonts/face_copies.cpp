// The advances live in hmtx: numberOfHMetrics (hhea) pairs of advance and
// left side bearing, then a bare side bearing for each further glyph, which
// repeats the last advance. The copy writes a pair for every glyph, so that
// any glyph can take an advance of its own.
#include "render/fonts/face_copies.h"

#include "render/fonts/sfnt_file.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zentrope::render {
namespace {

// Byte offsets inside hhea; hheaSize is the shortest hhea accepted, up to the end of
// numberOfHMetrics.
constexpr qsizetype hheaAdvanceWidthMax = 10, hheaNumberOfHMetrics = 34, hheaSize = 36;
constexpr qsizetype maxpNumGlyphs = 4, maxpMinimumSize = 6;

// One glyph's hmtx entry, after the bare bearings have been given the advance they repeat.
struct HorizontalMetric {
    quint16 advance;
    qint16 leftSideBearing;
};

// Needs at least one long metric, no more than there are glyphs, and room for 4 bytes per long
// metric plus 2 per remaining glyph; 3 long metrics for 5 glyphs need 12 + 4 = 16 bytes.
std::optional<std::vector<HorizontalMetric>> metricsOf(const QByteArray& hmtx, quint16 longMetrics, quint16 glyphCount)
{
    if (longMetrics == 0 || longMetrics > glyphCount || hmtx.size() < 4 * qsizetype(longMetrics) + 2 * qsizetype(glyphCount - longMetrics))
        return std::nullopt;
    const char* data = hmtx.constData();
    std::vector<HorizontalMetric> metrics;
    metrics.reserve(glyphCount);
    for (quint16 glyph = 0; glyph < longMetrics; ++glyph)
        metrics.push_back({qFromBigEndian<quint16>(data + 4 * glyph), qFromBigEndian<qint16>(data + 4 * glyph + 2)});
    const char* bearings = data + 4 * longMetrics;
    for (quint16 glyph = longMetrics; glyph < glyphCount; ++glyph)
        metrics.push_back({metrics.back().advance, qFromBigEndian<qint16>(bearings + 2 * (glyph - longMetrics))});
    return metrics;
}

} // namespace

std::optional<QByteArray> faceWithAdvances(const QRawFont& raw, const std::map<quint32, double>& advancesByGlyph,
                                           const FaceCopyNames& names)
{
    std::optional<SfntTables> tables = tablesOf(raw);
    if (!tables)
        return std::nullopt;
    // hhea is taken by reference because numberOfHMetrics and advanceWidthMax are rewritten in
    // place below.
    QByteArray& hhea = (*tables)["hhea"];
    const QByteArray& maxp = (*tables)["maxp"];
    if (hhea.size() < hheaSize || maxp.size() < maxpMinimumSize)
        return std::nullopt;
    const auto glyphCount = qFromBigEndian<quint16>(maxp.constData() + maxpNumGlyphs);
    auto metrics = metricsOf((*tables)["hmtx"], qFromBigEndian<quint16>(hhea.constData() + hheaNumberOfHMetrics), glyphCount);
    if (!metrics)
        return std::nullopt;
    // Glyph ids past the glyph count and negative advances are ignored; the rest are rounded and
    // capped, so 612.6 becomes 613.
    for (const auto& [glyph, advance] : advancesByGlyph)
        if (glyph < metrics->size() && advance >= 0)
            (*metrics)[glyph].advance = static_cast<quint16>(std::min(65535.0, std::round(advance)));
    // Every glyph gets a full four-byte pair, which is why numberOfHMetrics is set to the glyph
    // count below.
    QByteArray hmtx(4 * qsizetype(metrics->size()), '\0');
    quint16 widest = 0;
    for (std::size_t glyph = 0; glyph < metrics->size(); ++glyph) {
        qToBigEndian<quint16>((*metrics)[glyph].advance, hmtx.data() + 4 * glyph);
        qToBigEndian<qint16>((*metrics)[glyph].leftSideBearing, hmtx.data() + 4 * glyph + 2);
        // advanceWidthMax is recomputed from the new advances, so a widened glyph is covered.
        widest = std::max(widest, (*metrics)[glyph].advance);
    }
    (*tables)["hmtx"] = hmtx;
    qToBigEndian<quint16>(glyphCount, hhea.data() + hheaNumberOfHMetrics);
    qToBigEndian<quint16>(widest, hhea.data() + hheaAdvanceWidthMax);
    (*tables)["name"] = namingTableOf(names.family, names.subfamily, names.postScriptName);
    return sfntFileOf(*tables);
}

} // namespace zentrope::render
