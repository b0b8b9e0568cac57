// The calls of an object a page's calls open and close: a text or table
// object, found by its matching end.
#pragma once

#include "render/model/drawing_calls.h"

#include <cstddef>
#include <span>

namespace zentrope::render {

/// The index of the call that closes the object opened at start (the
/// calls' end when none does).
std::size_t closingCall(std::span<const DrawingCall> calls, std::size_t start);

/// The calls inside the object opened at start, up to its close.
std::span<const DrawingCall> objectContent(std::span<const DrawingCall> calls, std::size_t start);

} // namespace zentrope::render
