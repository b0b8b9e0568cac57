// Reading EOT files and keeping a document's fonts loaded while it is
// painted. Only the header fields that locate and decode the font are read:
// the font data is the file's last FontDataSize bytes. A MicroType Express
// compressed font is handed whole to libeot (microtype_express.h), which
// undoes the compression and the obscuring and rebuilds the TrueType font.
#include "render/fonts/embedded_fonts.h"
#include "render/fonts/microtype_express.h"

#include "pubformat/byte_cursor.h"
#include "pubformat/embedded_open_type.h"

#include <QFontDatabase>
#include <QHash>

#include <mutex>
#include <string_view>

namespace zentrope::render {
namespace {

using namespace pubformat;

// A bare font program is recognized by its first four bytes: the TrueType version tag, "OTTO" or
// "true".
bool isFontProgram(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || bytes.startsWith("OTTO") || bytes.startsWith("true");
}

Error unreadable(const std::string& reason)
{
    return failure("The embedded font cannot be read: " + reason);
}

// Process-wide map from a case-folded font name to the Qt family it was loaded under; every access
// takes the mutex.
struct Registry {
    std::mutex mutex;
    QHash<QString, QString> familyByName;
};

Registry& registry()
{
    // A function-local static, built on first use.
    static Registry instance;
    return instance;
}

QString keyOf(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace

Result<QByteArray> fontInsideEmbeddedOpenType(const QByteArray& eot)
{
    const pubformat::ByteCursor header(pubformat::bytesOf(std::string_view(eot.constData(), static_cast<std::size_t>(eot.size()))));
    // The size is checked first, and a magic field that cannot be read compares unequal, so a
    // short array fails here.
    if (eot.size() < static_cast<qsizetype>(eotSmallestHeader) || header.readU16At(eotMagicOffset) != eotMagic)
        return unreadable("it is not an Embedded OpenType (EOT) file.");
    // Fields that cannot be read become 0, which the check below rejects (a zero eotSize is below
    // the smallest header, and a zero fontDataSize fails outright).
    const quint32 eotSize = header.readU32At(eotSizeOffset).value_or(0);
    const quint32 fontDataSize = header.readU32At(eotFontDataSizeOffset).value_or(0);
    const quint32 flags = header.readU32At(eotFlagsOffset).value_or(0);
    // The font data must fit after the smallest header inside the stated size, and the stated size
    // inside the array.
    if (eotSize > static_cast<quint64>(eot.size()) || eotSize < eotSmallestHeader || fontDataSize == 0
        || fontDataSize > eotSize - eotSmallestHeader)
        return unreadable("the EOT file is cut short or its sizes disagree.");
    if (flags & eotCompressedFlag) {
        // Only the first eotSize bytes are handed on; any bytes after them are ignored.
        QByteArray font = TRY(decompressedEmbeddedFont(eot.left(eotSize)));
        if (!isFontProgram(font))
            return unreadable("its MicroType Express data gives no TrueType font.");
        return font;
    }
    // The font data is the last fontDataSize bytes of the eotSize-byte file, not of the whole
    // array.
    QByteArray font = eot.mid(eotSize - fontDataSize, fontDataSize);
    // Every byte is XORed with eotObscuringKey; this is done only for uncompressed data here.
    if (flags & eotObscuredFlag)
        for (char& byte : font)
            byte = static_cast<char>(byte ^ eotObscuringKey);
    if (!isFontProgram(font))
        return unreadable("the EOT file holds no TrueType or OpenType font.");
    return font;
}

// Each font is tried as a bare font program first, then as an EOT file; one that is neither is
// skipped without a message.
DocumentFonts::DocumentFonts(const std::vector<EmbeddedFont>& fonts)
{
    for (const EmbeddedFont& font : fonts) {
        QByteArray data = QByteArray::fromStdString(font.data);
        if (!isFontProgram(data)) {
            Result<QByteArray> inside = fontInsideEmbeddedOpenType(data);
            if (!inside)
                continue;
            data = std::move(inside.value());
        }
        const int id = QFontDatabase::addApplicationFontFromData(data);
        if (id < 0)
            continue;
        // The id is kept before the family check, so the destructor removes even a font that
        // reports no family.
        m_loadedIds.push_back(id);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        Registry& fonts = registry();
        const std::lock_guard lock(fonts.mutex);
        // Both the document's name for the font and Qt's family name map to the family, so a run
        // naming either one finds it.
        fonts.familyByName.insert(keyOf(QString::fromStdString(font.name)), families.front());
        fonts.familyByName.insert(keyOf(families.front()), families.front());
    }
}

// Removes this object's fonts, then clears every registry entry, not only the ones this object
// added.
DocumentFonts::~DocumentFonts()
{
    for (const int id : m_loadedIds)
        QFontDatabase::removeApplicationFont(id);
    Registry& fonts = registry();
    const std::lock_guard lock(fonts.mutex);
    fonts.familyByName.clear();
}

// The lookup is trimmed and case-folded like the keys, so " calibri" finds an entry stored for
// "Calibri".
std::optional<QString> embeddedFamilyFor(const QString& fontName)
{
    Registry& fonts = registry();
    const std::lock_guard lock(fonts.mutex);
    const auto found = fonts.familyByName.constFind(keyOf(fontName));
    if (found == fonts.familyByName.cend())
        return std::nullopt;
    return *found;
}

} // namespace zentrope::render
