// A stand-in's advances are measured once per face and kept; a run's scale
// is the ratio of the original's recorded widths to them. A fitted face is
// made once per stand-in and original style and kept for the process.
#include "render/fonts/width_fitting.h"

#include "render/fonts/embedded_fonts.h"
#include "render/fonts/face_copies.h"
#include "render/fonts/font_data.h"
#include "render/fonts/standin_choice.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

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
    // Keyed by the stand-in's face and the original's name and style;
    // nothing where no copy could be made.
    QHash<QString, std::optional<FittedFace>> fittedByKey;
};

AdvanceCache& advanceCache()
{
    static AdvanceCache instance;
    return instance;
}

// font's face alone: at the size stand-ins are measured at, without
// stretch, spacing, kerning, lines or capitals, which a face's advances
// and a copy of it do not depend on.
QFont faceOf(const QFont& font)
{
    QFont probe(font);
    probe.setPixelSize(probePixels);
    probe.setStretch(100);
    probe.setLetterSpacing(QFont::PercentageSpacing, 100);
    probe.setKerning(false);
    probe.setUnderline(false);
    probe.setStrikeOut(false);
    probe.setCapitalization(QFont::MixedCase);
    return probe;
}

// The stand-in's advances for printable ASCII in 1/1000 em, measured once
// per face.
AsciiWidths advancesOf(const QFont& font)
{
    const QFont probe = faceOf(font);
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

// The recorded widths of fontName's style, when runs set in font's face
// are fitted to them at all.
const AsciiWidths* widthsToFit(const QString& fontName, bool bold, bool italic)
{
    const FontSubstitute* substitute = substituteFor(fontName);
    if (!substitute || substitute->kind != SubstituteKind::Fitted || embeddedFamilyFor(fontName))
        return nullptr;
    if (!hasStandIn(*substitute))
        return nullptr;
    return originalWidthsOf(fontName, drawnStyleKeyOf(fontName, bold, italic));
}

// The ratio of the recorded widths to the stand-in's advances over the
// characters both have: what characters without a recorded width are
// scaled by.
std::optional<double> averageRatioOf(const AsciiWidths& widths, const AsciiWidths& advances)
{
    double recordedSum = 0, advanceSum = 0;
    for (std::size_t index = 0; index < advances.size(); ++index)
        if (!std::isnan(widths[index]) && advances[index] > 0) {
            recordedSum += widths[index];
            advanceSum += advances[index];
        }
    if (advanceSum <= 0)
        return std::nullopt;
    return recordedSum / advanceSum;
}

// A name part of letters and digits alone, as PostScript names want.
QString postScriptPartOf(const QString& name)
{
    QString part;
    for (const QChar character : name)
        if (character.isLetterOrNumber() && character.unicode() < 0x80)
            part.append(character);
    return part;
}

// A copy of face (as faceOf gives it) with the recorded widths.
std::optional<FittedFace> makeFittedFace(const QFont& face, const QString& fontName, const QString& styleKey, const AsciiWidths& widths,
                                         double scale)
{
    const QRawFont raw = QRawFont::fromFont(face);
    if (!raw.isValid() || raw.unitsPerEm() <= 0)
        return std::nullopt;
    // Each recorded character's glyph takes the recorded width, less the
    // scale the face is set at.
    std::map<quint32, double> advancesByGlyph;
    for (char16_t character = firstPrintable; character <= lastPrintable; ++character) {
        const double width = widths[character - firstPrintable];
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(character)));
        if (!std::isnan(width) && glyphs.size() == 1 && glyphs.front() != 0)
            advancesByGlyph[glyphs.front()] = width / 1000.0 * raw.unitsPerEm() / scale;
    }
    // One face to a family: a copy never stands in for another style.
    const QString family = QStringLiteral("%1 %2 in %3 %4").arg(fontName, styleKey, raw.familyName(), raw.styleName());
    const QString subfamily = styleKey == QLatin1String("BoldItalic") ? QStringLiteral("Bold Italic") : styleKey;
    // The stand-in's family and style come first, as in its own name.
    const QString postScriptName = postScriptPartOf(raw.familyName()) + u'-' + postScriptPartOf(raw.styleName()) + u'-'
        + postScriptPartOf(fontName + styleKey) + QStringLiteral("Widths");
    const std::optional<QByteArray> file = faceWithAdvances(raw, advancesByGlyph, {family, subfamily, postScriptName.left(63)});
    if (!file)
        return std::nullopt;
    const int id = QFontDatabase::addApplicationFontFromData(*file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return std::nullopt;
    return FittedFace{families.front(), scale};
}

} // namespace

std::optional<FittedFace> fittedFaceFor(const QFont& font, const QString& fontName, bool bold, bool italic)
{
    const AsciiWidths* widths = widthsToFit(fontName, bold, italic);
    if (!widths)
        return std::nullopt;
    const AsciiWidths advances = advancesOf(font);
    const std::optional<double> scale = averageRatioOf(*widths, advances);
    if (!scale)
        return std::nullopt;
    // Keyed by the face, not the size: adding a font to Qt's database drops
    // every font engine made so far, and each size would add the same copy.
    const QFont plain = faceOf(font);
    const QString styleKey = drawnStyleKeyOf(fontName, bold, italic);
    const QString key = plain.key() + u'\n' + fontNameKeyOf(fontName) + u'\n' + styleKey;
    AdvanceCache& cache = advanceCache();
    const std::lock_guard lock(cache.mutex);
    auto found = cache.fittedByKey.constFind(key);
    if (found == cache.fittedByKey.cend())
        found = cache.fittedByKey.insert(key, makeFittedFace(plain, fontName, styleKey, *widths, *scale));
    return *found;
}

double widthFitOf(const QFont& font, const QString& fontName, bool bold, bool italic, QStringView text)
{
    const AsciiWidths* widths = widthsToFit(fontName, bold, italic);
    if (!widths)
        return 1.0;
    const AsciiWidths advances = advancesOf(font);
    // Characters without a recorded width keep the style's average ratio.
    const std::optional<double> ratio = averageRatioOf(*widths, advances);
    if (!ratio)
        return 1.0;
    const double averageRatio = *ratio;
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
