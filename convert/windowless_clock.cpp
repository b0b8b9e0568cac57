// The clock of a program without a window.
#include "convert/windowless_clock.h"

#include <ctime>
#include <thread>

namespace zentrope {

double WindowlessClock::secondsSinceMidnight()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void WindowlessClock::waitForEvents(std::chrono::milliseconds atMost)
{
    std::this_thread::sleep_for(atMost);
}

} // namespace zentrope
