// Small conveniences for building documents in code.
#include "mkpub/document.h"

namespace zentrope::mkpub {

Paragraph makeParagraph(const Run& run, Alignment alignment)
{
    return Paragraph{{run}, alignment};
}

} // namespace zentrope::mkpub
