// The clock of a program without a window: there are no events to handle,
// so a wait simply sleeps.
#pragma once

#include "platform/clock.h"

namespace zentrope {

class WindowlessClock final : public Clock {
public:
    double secondsSinceMidnight() override;
    void yield() override { }
    void waitForEvents(std::chrono::milliseconds atMost) override;
};

} // namespace zentrope
