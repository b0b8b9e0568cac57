// A stand-in's advances are measured once per face and kept; a run's scale
// is the ratio of the original's recorded widths to them.
#include "render/fonts/width_fitting.h"

#include "render/fonts/embedded_fonts.h"
#include "render/fonts/font_data.h"
#include "render/fonts/standin_choice.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace zentrope::render {
namespace {

// The size stand-ins are measured at: advances in pixels are then 1/1000 em.
constexpr int probePixels = 1000;

struct AdvanceCache {
    std::mutex mutex;
    QHash<QString, AsciiWidths> advancesByFace;
};

AdvanceCache& advanceCache()
{
    static AdvanceCache instance;
    return instance;
}

// The stand-in's advances for printable ASCII in 1/1000 em, measured once
// per face without stretch, spacing or kerning.
AsciiWidths advancesOf(const QFont& font)
{
    QFont probe(font);
    probe.setPixelSize(probePixels);
    probe.setStretch(100);
    probe.setLetterSpacing(QFont::PercentageSpacing, 100);
    probe.setKerning(false);
    probe.setUnderline(false);
    probe.setStrikeOut(false);
    probe.setCapitalization(QFont::MixedCase);
    const QString face = probe.key();
    AdvanceCache& cache = advanceCache();
    {
        const std::lock_guard lock(cache.mutex);
        const auto found = cache.advancesByFace.constFind(face);
        if (found != cache.advancesByFace.cend())
            return *found;
    }
    const QFontMetricsF metrics(probe);
    AsciiWidths advances;
    for (char16_t character = firstPrintable; character <= lastPrintable; ++character)
        advances[character - firstPrintable] = metrics.horizontalAdvance(QChar(character));
    const std::lock_guard lock(cache.mutex);
    cache.advancesByFace.insert(face, advances);
    return advances;
}

} // namespace

double widthFitOf(const QFont& font, const QString& fontName, bool bold, bool italic, QStringView text)
{
    const FontSubstitute* substitute = substituteFor(fontName);
    if (!substitute || substitute->kind != SubstituteKind::Fitted || embeddedFamilyFor(fontName))
        return 1.0;
    if (!hasStandIn(*substitute))
        return 1.0;
    const AsciiWidths* widths = originalWidthsOf(fontName, styleKeyOf(bold, italic));
    if (!widths)
        return 1.0;
    const AsciiWidths advances = advancesOf(font);
    // Characters without a recorded width keep the style's average ratio.
    double recordedSum = 0, advanceSum = 0;
    for (std::size_t index = 0; index < advances.size(); ++index)
        if (!std::isnan((*widths)[index]) && advances[index] > 0) {
            recordedSum += (*widths)[index];
            advanceSum += advances[index];
        }
    if (advanceSum <= 0)
        return 1.0;
    const double averageRatio = recordedSum / advanceSum;
    double original = 0, standIn = 0;
    std::optional<QFontMetricsF> otherMetrics;
    for (const QChar character : text) {
        double advance = 0;
        if (isPrintableAscii(character.unicode())) {
            advance = advances[character.unicode() - firstPrintable];
        } else if (character.isPrint()) {
            if (!otherMetrics) {
                QFont probe(font);
                probe.setPixelSize(probePixels);
                probe.setStretch(100);
                otherMetrics.emplace(probe);
            }
            advance = otherMetrics->horizontalAdvance(character);
        }
        if (advance <= 0)
            continue;
        const double recorded = isPrintableAscii(character.unicode()) ? (*widths)[character.unicode() - firstPrintable] : std::nan("");
        original += std::isnan(recorded) ? advance * averageRatio : recorded;
        standIn += advance;
    }
    return standIn > 0 ? original / standIn : averageRatio;
}

void scaleHorizontally(QFont& font, double scale)
{
    const double base = font.stretch() > 0 ? font.stretch() : 100.0;
    const double wanted = base * scale;
    const int stretch = std::clamp(static_cast<int>(std::lround(wanted)), 1, 4000);
    font.setStretch(stretch);
    // The stretch is whole percents; the spacing makes up the rest.
    const double spacing = font.letterSpacingType() == QFont::PercentageSpacing && font.letterSpacing() > 0 ? font.letterSpacing() : 100.0;
    font.setLetterSpacing(QFont::PercentageSpacing, spacing * wanted / stretch);
}

} // namespace zentrope::render
