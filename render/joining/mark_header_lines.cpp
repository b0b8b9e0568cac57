// Marking the spans of a document whose lines follow the horizontal header.
#include "render/joining/mark_header_lines.h"

namespace zentrope::render {

void markLinesByHeader(SpooledDocument& document)
{
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (DrawingCall& call : document.callsOfPage(page))
            if (call.kind == DrawingCallKind::OpenSpan)
                call.properties.insert(linesByHeaderProperty, true);
}

} // namespace zentrope::render
