// The substitution table, the original widths and the original vertical
// measures, read once from the resources compiled into the renderer.
#include "render/fonts/font_data.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace zentrope::render {
namespace {

// The key joins the case-folded name and the style with a tab, as in "calibri", a tab, then
// "Bold".
QString widthsKeyOf(const QString& name, const QString& styleKey)
{
    return fontNameKeyOf(name) + QLatin1Char('\t') + styleKey;
}

// A symbol font's codes, below 0x100, also stand in the private use area
// from privateSymbolCodes on.
constexpr char32_t privateSymbolCodes = 0xF000;

// Codes from 0xF000 to 0xF0FF fold down to 0x00–0xFF, so 0xF041 and 0x41 share a key, written in
// hexadecimal as "41".
QString symbolKeyOf(const QString& name, char32_t code)
{
    if (code >= privateSymbolCodes && code < privateSymbolCodes + 0x100)
        code -= privateSymbolCodes;
    return fontNameKeyOf(name) + QLatin1Char('\t') + QString::number(code, 16);
}

// The rows of a tab-separated resource without its comments and header.
QList<QStringList> rowsOf(const QString& resource, qsizetype columns)
{
    // A resource that cannot be opened gives no rows, so its table is left empty rather than
    // failing.
    QFile file(resource);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    bool header = true;
    while (!file.atEnd()) {
        // chopped(1) drops the line's trailing newline.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first line that is neither empty nor a comment is the header and is skipped.
        if (header) {
            header = false;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Rows with fewer fields than asked for are dropped; rows with more are kept whole.
        if (fields.size() >= columns)
            rows.append(fields);
    }
    return rows;
}

// Any kind other than "twin" or "fitted" is taken as Look.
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
    QHash<QString, std::size_t> indexByName;
    // Keyed by widthsKeyOf; each array is indexed by character code minus firstPrintable.
    QHash<QString, AsciiWidths> widthsByStyle;
    // By table version, then by the horizontal header.
    QHash<QString, std::pair<VerticalMeasures, VerticalMeasures>> measuresByStyle;
    QHash<QString, char32_t> symbolCharacters; // by symbolKeyOf
    QHash<QString, QStringList> stylesByFace;  // by fontNameKeyOf; faces that lack some
};

const Data& data()
{
    // A static initialized by a lambda, so the resources are read once, on first use.
    static const Data loaded = [] {
        Data result;
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/substitutes.tsv"), 6)) {
            // A sixth field of "-" means no files; otherwise it is a space-separated list.
            const QStringList files = row[5] == QLatin1String("-") ? QStringList() : row[5].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The fields are the original name, the kind, the third field, a number in which "-"
            // means 0, the fifth field, and the files.
            FontSubstitute substitute{row[0], kindNamed(row[1]), row[2], row[3] == QLatin1String("-") ? 0 : row[3].toInt(), row[4], files};
            // A later row with the same name replaces the index entry, so lookups find the last
            // such row, though both stay in the vector.
            result.indexByName.insert(fontNameKeyOf(substitute.originalName), result.substitutes.size());
            result.substitutes.push_back(std::move(substitute));
        }
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/original_widths.tsv"), 4)) {
            const int code = row[2].toInt();
            // Codes outside the printable ASCII range are skipped.
            if (code < firstPrintable || code > lastPrintable)
                continue;
            auto found = result.widthsByStyle.find(widthsKeyOf(row[0], row[1]));
            if (found == result.widthsByStyle.end()) {
                AsciiWidths none;
                // A style's widths start as NaN, so a character no row lists reads as absent in
                // originalWidth.
                none.fill(std::nan(""));
                found = result.widthsByStyle.insert(widthsKeyOf(row[0], row[1]), none);
            }
            (*found)[code - firstPrintable] = row[3].toDouble();
        }
        // Publisher sets the lines of a face with an OS/2 table of version 2
        // or later by its typographic measures, an older one's by its
        // horizontal header's (Century Gothic and Franklin Gothic lines are
        // as tall as the header says, Georgia and Times New Roman lines as
        // the OS/2 table); a document of the older layout sets every face's
        // by the header. A box's first baseline follows the typographic
        // ascender and line gap, in the older layout the header's.
        constexpr int typographic = 4, horizontalHeader = 7;
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/original_metrics.tsv"), 10)) {
            const double unitsPerEm = row[3].toDouble();
            if (unitsPerEm <= 0)
                continue;
            // Three consecutive columns from first give ascender, descender and line gap in ems;
            // the first baseline is the ascender at firstBaseline plus the gap two columns on,
            // with a negative gap counted as zero.
            const auto measuresFrom = [&](int first, int firstBaseline) {
                return VerticalMeasures{row[first].toDouble() / unitsPerEm, row[first + 1].toDouble() / unitsPerEm,
                                        row[first + 2].toDouble() / unitsPerEm,
                                        (row[firstBaseline].toDouble() + std::max(0.0, row[firstBaseline + 2].toDouble())) / unitsPerEm};
            };
            // The first measures take their line values from the typographic columns when the
            // version in the third field is 2 or more, else from the header's, but always take the
            // baseline from the typographic columns; the second are wholly the header's.
            result.measuresByStyle.insert(widthsKeyOf(row[0], row[1]),
                                          {measuresFrom(row[2].toInt() >= 2 ? typographic : horizontalHeader, typographic),
                                           measuresFrom(horizontalHeader, horizontalHeader)});
        }
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/original_styles.tsv"), 3))
            result.stylesByFace.insert(fontNameKeyOf(row[0]), row[1].split(QLatin1Char(' '), Qt::SkipEmptyParts));
        for (const QStringList& row : rowsOf(QStringLiteral(":/zentrope/fonts/symbol_characters.tsv"), 3)) {
            bool codeRead = false, characterRead = false;
            const uint code = row[1].toUInt(&codeRead, 16);
            const uint character = row[2].toUInt(&characterRead, 16);
            // A row whose code or character is not hexadecimal, or whose code is 0x100 or more, is
            // dropped.
            if (codeRead && characterRead && code < 0x100)
                result.symbolCharacters.insert(symbolKeyOf(row[0], code), character);
        }
        return result;
    }();
    return loaded;
}

} // namespace

QString fontNameKeyOf(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

const std::vector<FontSubstitute>& substituteTable()
{
    return data().substitutes;
}

// The pointer points into the static table and stays valid for the rest of the process; nullptr
// for a font without a substitute.
const FontSubstitute* substituteFor(const QString& fontName)
{
    const Data& table = data();
    const auto found = table.indexByName.constFind(fontNameKeyOf(fontName));
    return found == table.indexByName.cend() ? nullptr : &table.substitutes[*found];
}

QString styleKeyOf(bool bold, bool italic)
{
    if (bold)
        return italic ? QStringLiteral("BoldItalic") : QStringLiteral("Bold");
    return italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}

QString drawnStyleKeyOf(const QString& fontName, bool bold, bool italic)
{
    const QHash<QString, QStringList>& styles = data().stylesByFace;
    const auto found = styles.constFind(fontNameKeyOf(fontName));
    if (found == styles.cend())
        return styleKeyOf(bold, italic);
    // Tries the asked-for style, then without bold, then without italic, then Regular; a face
    // listing only Regular and Italic asked for Bold Italic gets Italic, and a face not listed
    // gets exactly what was asked.
    for (const auto& [withBold, withItalic] : {std::pair{bold, italic}, std::pair{false, italic}, std::pair{bold, false}})
        if (found->contains(styleKeyOf(withBold, withItalic)))
            return styleKeyOf(withBold, withItalic);
    return styleKeyOf(false, false);
}

const AsciiWidths* originalWidthsOf(const QString& fontName, const QString& styleKey)
{
    const Data& table = data();
    const auto found = table.widthsByStyle.constFind(widthsKeyOf(fontName, styleKey));
    return found == table.widthsByStyle.cend() ? nullptr : &*found;
}

std::optional<double> originalWidth(const QString& fontName, const QString& styleKey, char16_t character)
{
    const AsciiWidths* widths = originalWidthsOf(fontName, styleKey);
    // Only printable ASCII characters have recorded widths.
    if (!widths || !isPrintableAscii(character))
        return std::nullopt;
    const double width = (*widths)[character - firstPrintable];
    // NaN marks a character the widths table did not list.
    if (std::isnan(width))
        return std::nullopt;
    return width;
}

std::optional<VerticalMeasures> originalVerticalMeasures(const QString& fontName, const QString& styleKey, LineMeasures lines)
{
    const auto& measures = data().measuresByStyle;
    // The face's Regular measures stand in when the asked-for style has none.
    for (const QString& key : {widthsKeyOf(fontName, styleKey), widthsKeyOf(fontName, QStringLiteral("Regular"))})
        if (const auto found = measures.constFind(key); found != measures.constEnd())
            return lines == LineMeasures::HorizontalHeader ? found->second : found->first;
    return std::nullopt;
}

std::optional<char32_t> symbolCharacterOf(const QString& fontName, char32_t code)
{
    const Data& table = data();
    // The code is folded like the table's keys, so a private-use code finds its entry below 0x100.
    const auto found = table.symbolCharacters.constFind(symbolKeyOf(fontName, code));
    if (found == table.symbolCharacters.cend())
        return std::nullopt;
    return *found;
}

} // namespace zentrope::render
