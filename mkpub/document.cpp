// Small conveniences for building documents in code.
#include "mkpub/document.h"

#include "pubformat/text.h"

namespace zentrope::mkpub {

std::string pageNumberFieldText()
{
    return std::string(1, static_cast<char>(pubformat::pageNumberField));
}

std::string inlineObjectText()
{
    return "\xEF\xBF\xBC"; // U+FFFC in UTF-8
}

Paragraph makeParagraph(const Run& run, Alignment alignment)
{
    return Paragraph{{run}, alignment};
}

} // namespace zentrope::mkpub
