// Ties libmspub's drawing calls to the shapes of the file they draw, by the
// order readers/drawing_order.h reads: every later reading of ours joins the
// calls by the keys set here, never by sizes, places or letters.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/drawing_order.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zentrope::render {

/// Marks the text and table objects, the stretched pictures and the
/// gradient fills of each page of document with the shapes of order's page,
/// each kind when its calls are as many as the page lists. A kind that does not match (a
/// document libmspub drew otherwise than its file says) stays unmarked, and
/// nothing of ours is joined to it. Returns the indices of the pages with a
/// kind left unmarked; all of them when the page counts differ.
std::vector<std::size_t> keyDrawingCalls(SpooledDocument& document, const std::vector<DrawnPage>& order);

/// The keys a call carries, when it has them.
std::optional<std::uint32_t> shapeKeyOf(const DrawingCall& call);
std::optional<std::uint32_t> storyKeyOf(const DrawingCall& call);

/// Whether a call starts a text or table object, sets a style that
/// stretches a picture over its shape, or one that fills it with a
/// gradient: the calls that get keys.
bool startsTextOrTable(const DrawingCall& call);
bool stretchesPicture(const DrawingCall& call);
bool fillsWithGradient(const DrawingCall& call);

} // namespace zentrope::render
