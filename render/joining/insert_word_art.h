// WordArt (readers/word_art.h), which libmspub does not draw, put among the
// calls of the pages that show it, where the file's drawing order puts it.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/drawing_order.h"
#include "render/readers/word_art.h"

#include <vector>

namespace zentrope::render {

/// Inserts a DrawWordArt call, keyed with the shape's sequence number, for
/// each of wordArt on each page of document whose shapes (order's page of
/// the same index, its master page's shapes among them) include it: before
/// the page's first keyed call whose shape comes after it in the page's
/// drawing order, else at the page's end. Pages are joined only when the
/// page counts agree, and a page whose keyed calls name a shape its order
/// does not list is another page than the file's, and left as it is.
void insertWordArt(SpooledDocument& document, const std::vector<DrawnPage>& order, const std::vector<WordArt>& wordArt);

/// The DrawWordArt call for art on a page of this size (inches).
DrawingCall wordArtCall(const WordArt& art, double pageWidthInches, double pageHeightInches);

} // namespace zentrope::render
