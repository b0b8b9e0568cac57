// What the story's field codes and control characters become on the page:
// libmspub hands them to the painter unchanged.
#pragma once

#include <QString>

namespace zentrope::render {

/// The values of the fields we can fill in when a page is printed.
struct PageFields {
    int pageNumber = 1;
};

/// text as it is shown on a page with fields: the page-number field code
/// becomes the number, a soft hyphen becomes U+00AD (shown only where a line
/// breaks at it), and every other control character (field placeholders
/// whose value we cannot know, object anchors) is dropped, so that none is
/// drawn as a missing-glyph box. Tabs and line separators stay.
QString shownText(const QString& text, const PageFields& fields);

} // namespace zentrope::render
