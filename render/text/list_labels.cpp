// Symbol-font bullets turned into Unicode characters and given a face.
#include "render/text/list_labels.h"

#include "render/fonts/font_data.h"
#include "render/fonts/standin_choice.h"

#include <QFontMetricsF>

#include <string>

namespace zentrope::render {

ListLabel listLabelOf(const QString& label, const QString& labelFont, const QFont& runFont)
{
    ListLabel drawn{label, runFont};
    // With no label font the codes are already characters of the item's own font, so the label
    // keeps its text and is set in runFont.
    if (labelFont.isEmpty())
        return drawn;
    std::u32string characters;
    for (const uint code : label.toUcs4())
        characters.push_back(symbolCharacterOf(labelFont, code).value_or(code));
    drawn.text = QString::fromStdU32String(characters);

    QFont font(labelFont);
    // The label copies the run's size in the unit runFont was given in: a font sized in points
    // reports a pixel size that is not positive.
    if (runFont.pixelSize() > 0)
        font.setPixelSize(runFont.pixelSize());
    else
        font.setPointSizeF(runFont.pointSizeF());
    font.setHintingPreference(runFont.hintingPreference());
    applySubstitute(font, labelFont);
    const QFontMetricsF metrics(font);
    for (const char32_t character : characters)
        if (!metrics.inFontUcs4(character))
            return drawn;
    drawn.font = font;
    return drawn;
}

} // namespace zentrope::render
