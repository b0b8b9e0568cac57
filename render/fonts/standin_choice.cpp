// Whether a stand-in is installed is asked of Qt's font database once per
// family and kept, with the faces found lacking.
#include "render/fonts/standin_choice.h"

#include "render/fonts/embedded_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>

#include <mutex>
#include <set>

namespace zentrope::render {
namespace {

struct Caches {
    std::mutex mutex;
    QHash<QString, bool> availableByFamily;
    std::set<std::string> lacked;
};

Caches& caches()
{
    static Caches instance;
    return instance;
}

} // namespace

bool hasStandIn(const FontSubstitute& substitute)
{
    Caches& cache = caches();
    const std::lock_guard lock(cache.mutex);
    const QString key = fontNameKeyOf(substitute.family);
    auto found = cache.availableByFamily.constFind(key);
    if (found == cache.availableByFamily.cend()) {
        // Faces outside fontconfig's folders (Wine's) are added to the
        // process's own fonts; a missing file leaves the face lacking.
        for (const QString& file : substitute.files)
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
        // A family that several foundries provide is listed once per foundry,
        // as "Family [Foundry]".
        bool present = false;
        for (const QString& family : QFontDatabase::families())
            present = present || fontNameKeyOf(family.section(QLatin1String(" ["), 0, 0)) == key;
        found = cache.availableByFamily.insert(key, present);
    }
    if (!*found)
        cache.lacked.insert(substitute.originalName.toStdString());
    return *found;
}

void applySubstitute(QFont& font, const QString& fontName)
{
    // A font the document embeds is the font itself.
    if (const std::optional<QString> embedded = embeddedFamilyFor(fontName)) {
        font.setFamilies({*embedded});
        return;
    }
    const FontSubstitute* substitute = substituteFor(fontName);
    if (!substitute || !hasStandIn(*substitute))
        return;
    font.setFamilies({substitute->family});
    if (substitute->weight > 0)
        font.setWeight(static_cast<QFont::Weight>(substitute->weight));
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
