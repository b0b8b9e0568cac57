// A timed wait that keeps the window answering.
#include "platform/waiting.h"

#include <chrono>

namespace zentrope {

void WaitSeconds(Clock& clock, double seconds)
{
    constexpr double secondsPerDay = 86400;
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        const double now = clock.secondsSinceMidnight();
        const double elapsed = now >= start ? now - start : now + secondsPerDay - start;
        if (elapsed >= seconds)
            return;
        // Sleeping on the event queue instead of spinning keeps a core free;
        // events are still handled as soon as they come.
        clock.waitForEvents(std::chrono::milliseconds(10));
    }
}

} // namespace zentrope
