// The substitution table and the original widths, read once from the
// resources compiled into the renderer; what a stand-in face measures is
// measured once per face and kept.
#include "render/fonts/font_table.h"

#include "render/fonts/embedded_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <cmath>
#include <mutex>
#include <set>

namespace zentrope::render {
namespace {

constexpr char16_t firstPrintable = 32, lastPrintable = 126;
using AsciiWidths = std::array<double, lastPrintable - firstPrintable + 1>;

// The size stand-ins are measured at: advances in pixels are then 1/1000 em.
constexpr int probePixels = 1000;

QString keyOf(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

QString widthsKeyOf(const QString& name, const QString& styleKey)
{
    return keyOf(name) + QLatin1Char('\t') + styleKey;
}

// The rows of a tab-separated resource without its comments and header.
QList<QStringList> rowsOf(const QString& resource, qsizetype columns)
{
    QFile file(resource);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    bool header = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= columns)
            rows.append(fields);
    }
    return rows;
}

SubstituteKind kindNamed(const QString& name)
{
    if (name == QLatin1String("twin"))
        return SubstituteKind::Twin;
    if (name == QLatin1String("fitted"))
        return SubstituteKind::Fitted;
    return SubstituteKind::Look;
}

struct Data {
    std::vector<FontSubstitute> substitutes;
    std::vector<QStringList> files;
    QHash<QString, std::size_t> indexByName;
    QHash<QString, AsciiWidths> widthsByStyle;
    QHash<QString, VerticalMeasures> measuresByStyle;
};

const Data& data()
{
    static const Data loaded = [] {
        Data result;
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/substitutes.tsv"), 6)) {
            FontSubstitute substitute{row[0], kindNamed(row[1]), row[2], row[3] == QLatin1String("-") ? 0 : row[3].toInt(), row[4]};
            result.indexByName.insert(keyOf(substitute.originalName), result.substitutes.size());
            result.substitutes.push_back(std::move(substitute));
            result.files.push_back(row[5] == QLatin1String("-") ? QStringList() : row[5].split(QLatin1Char(' '), Qt::SkipEmptyParts));
        }
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/original_widths.tsv"), 4)) {
            const int code = row[2].toInt();
            if (code < firstPrintable || code > lastPrintable)
                continue;
            auto found = result.widthsByStyle.find(widthsKeyOf(row[0], row[1]));
            if (found == result.widthsByStyle.end()) {
                AsciiWidths none;
                none.fill(std::nan(""));
                found = result.widthsByStyle.insert(widthsKeyOf(row[0], row[1]), none);
            }
            (*found)[code - firstPrintable] = row[3].toDouble();
        }
        // Publisher sets the lines of a face with an OS/2 table of version 2
        // or later by its typographic measures, an older one's by its
        // horizontal header's (Century Gothic and Franklin Gothic lines are
        // as tall as the header says, Georgia and Times New Roman lines as
        // the OS/2 table); a box's first baseline follows the typographic
        // ascender and line gap in both.
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/original_metrics.tsv"), 10)) {
            const double unitsPerEm = row[3].toDouble();
            const int first = row[2].toInt() >= 2 ? 4 : 7;
            if (unitsPerEm > 0)
                result.measuresByStyle.insert(widthsKeyOf(row[0], row[1]),
                                              {row[first].toDouble() / unitsPerEm, row[first + 1].toDouble() / unitsPerEm,
                                               row[first + 2].toDouble() / unitsPerEm,
                                               (row[4].toDouble() + std::max(0.0, row[6].toDouble())) / unitsPerEm});
        }
        return result;
    }();
    return loaded;
}

// Everything below is worked out on first use and kept: whether a stand-in
// is installed (registering the font files it names) and a face's widths.
struct Caches {
    std::mutex mutex;
    QHash<QString, bool> availableByFamily;
    QHash<QString, AsciiWidths> advancesByFace;
    std::set<std::string> lacked;
};

Caches& caches()
{
    static Caches instance;
    return instance;
}

bool isAvailable(std::size_t index)
{
    const Data& table = data();
    const FontSubstitute& substitute = table.substitutes[index];
    Caches& cache = caches();
    const std::lock_guard lock(cache.mutex);
    const QString key = keyOf(substitute.family);
    auto found = cache.availableByFamily.constFind(key);
    if (found == cache.availableByFamily.cend()) {
        // Faces outside fontconfig's folders (Wine's) are added to the
        // process's own fonts; a missing file leaves the face lacking.
        for (const QString& file : table.files[index])
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
        // A family that several foundries provide is listed once per foundry,
        // as "Family [Foundry]".
        bool present = false;
        for (const QString& family : QFontDatabase::families())
            present = present || keyOf(family.section(QLatin1String(" ["), 0, 0)) == key;
        found = cache.availableByFamily.insert(key, present);
    }
    if (!*found)
        cache.lacked.insert(substitute.originalName.toStdString());
    return *found;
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
    Caches& cache = caches();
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

bool isPrintableAscii(char16_t character)
{
    return character >= firstPrintable && character <= lastPrintable;
}

} // namespace

const std::vector<FontSubstitute>& substituteTable()
{
    return data().substitutes;
}

const FontSubstitute* substituteFor(const QString& fontName)
{
    const Data& table = data();
    const auto found = table.indexByName.constFind(keyOf(fontName));
    return found == table.indexByName.cend() ? nullptr : &table.substitutes[*found];
}

void applySubstitute(QFont& font, const QString& fontName)
{
    // A font the document embeds is the font itself.
    if (const std::optional<QString> embedded = embeddedFamilyFor(fontName)) {
        font.setFamilies({*embedded});
        return;
    }
    const FontSubstitute* substitute = substituteFor(fontName);
    if (!substitute || !isAvailable(static_cast<std::size_t>(substitute - data().substitutes.data())))
        return;
    font.setFamilies({substitute->family});
    if (substitute->weight > 0)
        font.setWeight(static_cast<QFont::Weight>(substitute->weight));
}

QString styleKeyOf(bool bold, bool italic)
{
    if (bold)
        return italic ? QStringLiteral("BoldItalic") : QStringLiteral("Bold");
    return italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}

std::optional<double> originalWidth(const QString& fontName, const QString& styleKey, char16_t character)
{
    const Data& table = data();
    const auto found = table.widthsByStyle.constFind(widthsKeyOf(fontName, styleKey));
    if (found == table.widthsByStyle.cend() || !isPrintableAscii(character))
        return std::nullopt;
    const double width = (*found)[character - firstPrintable];
    if (std::isnan(width))
        return std::nullopt;
    return width;
}

std::optional<VerticalMeasures> originalVerticalMeasures(const QString& fontName, const QString& styleKey)
{
    const QHash<QString, VerticalMeasures>& measures = data().measuresByStyle;
    for (const QString& key : {widthsKeyOf(fontName, styleKey), widthsKeyOf(fontName, QStringLiteral("Regular"))})
        if (const auto found = measures.constFind(key); found != measures.constEnd())
            return *found;
    return std::nullopt;
}

double widthFitOf(const QFont& font, const QString& fontName, bool bold, bool italic, QStringView text)
{
    const FontSubstitute* substitute = substituteFor(fontName);
    if (!substitute || substitute->kind != SubstituteKind::Fitted || embeddedFamilyFor(fontName))
        return 1.0;
    if (!isAvailable(static_cast<std::size_t>(substitute - data().substitutes.data())))
        return 1.0;
    const auto widths = data().widthsByStyle.constFind(widthsKeyOf(fontName, styleKeyOf(bold, italic)));
    if (widths == data().widthsByStyle.cend())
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

std::vector<std::string> takeLackedFaces()
{
    Caches& cache = caches();
    const std::lock_guard lock(cache.mutex);
    std::vector<std::string> names(cache.lacked.begin(), cache.lacked.end());
    cache.lacked.clear();
    return names;
}

} // namespace zentrope::render
