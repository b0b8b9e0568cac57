// Symbol-font bullets turned into Unicode characters and given a face.
#include "render/text/list_labels.h"

#include "render/fonts/font_data.h"
#include "render/fonts/standin_choice.h"

#include <QFontMetricsF>

namespace zentrope::render {

ListLabel listLabelOf(const QString& label, const QString& labelFont, const QFont& runFont)
{
    ListLabel drawn{label, runFont};
    if (labelFont.isEmpty())
        return drawn;
    QList<uint> characters = label.toUcs4();
    for (uint& character : characters)
        if (const auto shown = symbolCharacterOf(labelFont, character))
            character = *shown;
    drawn.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size());

    QFont font(labelFont);
    if (runFont.pixelSize() > 0)
        font.setPixelSize(runFont.pixelSize());
    else
        font.setPointSizeF(runFont.pointSizeF());
    font.setHintingPreference(runFont.hintingPreference());
    applySubstitute(font, labelFont);
    const QFontMetricsF metrics(font);
    for (const uint character : QString(drawn.text).toUcs4())
        if (!metrics.inFontUcs4(character))
            return drawn;
    drawn.font = font;
    return drawn;
}

} // namespace zentrope::render
