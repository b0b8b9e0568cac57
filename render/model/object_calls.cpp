// Finding an object's calls by counting its kind's opens and closes.
#include "render/model/object_calls.h"

#include <algorithm>

namespace zentrope::render {
namespace {

// Every open kind other than StartTableObject is matched with EndTextObject.
DrawingCallKind closingKindOf(DrawingCallKind open)
{
    return open == DrawingCallKind::StartTableObject ? DrawingCallKind::EndTableObject : DrawingCallKind::EndTextObject;
}

} // namespace

// The call at start raises depth to 1 and each nested open of the same kind raises it again, so
// the close returned is the one that brings depth back to 0. For example, Start, Start, End, End
// scanned from 0 gives depths 1, 2, 1, 0 and returns 3.
std::size_t closingCall(std::span<const DrawingCall> calls, std::size_t start)
{
    const DrawingCallKind open = calls[start].kind;
    const DrawingCallKind close = closingKindOf(open);
    int depth = 0;
    for (std::size_t index = start; index < calls.size(); ++index) {
        if (calls[index].kind == open)
            ++depth;
        else if (calls[index].kind == close && --depth == 0)
            return index;
    }
    return calls.size();
}

std::span<const DrawingCall> objectContent(std::span<const DrawingCall> calls, std::size_t start)
{
    const std::size_t end = closingCall(calls, start);
    // With no close, end is the calls' size and the content runs to the last call. The min keeps
    // the length from wrapping below zero.
    return calls.subspan(start + 1, end - std::min(end, start + 1));
}

} // namespace zentrope::render
