// A timed wait that keeps the window answering.
#pragma once

#include "platform/clock.h"

namespace zentrope {

/// Waits the given seconds by the time-of-day timer, across midnight too,
/// handling the window's events meanwhile.
void WaitSeconds(Clock& clock, double seconds);

} // namespace zentrope
