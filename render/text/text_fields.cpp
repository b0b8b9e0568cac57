// Field codes and control characters in story text.
#include "render/text/text_fields.h"

#include "pubformat/text.h"

namespace zentrope::render {

// Walks text one UTF-16 unit at a time, so each half of a surrogate pair is tested alone; both
// halves lie above 0xA0 and are kept.
QString shownText(const QString& text, const PageFields& fields)
{
    QString shown;
    // Only the page number can grow the text, and by a few characters; dropped characters shrink
    // it.
    shown.reserve(text.size());
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code == pubformat::pageNumberField)
            shown += QString::number(fields.pageNumber);
        else if (code == pubformat::optionalHyphen)
            shown += QChar(QChar::SoftHyphen);
        else if (code == u'\t' || code == QChar::LineSeparator)
            shown += character;
        else if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == QChar::ObjectReplacementCharacter)
            continue;
        else
            shown += character;
    }
    return shown;
}

} // namespace zentrope::render
