// Time of day and the Qt event loop.
#pragma once

#include "platform/clock.h"

#include <random>

namespace zentrope {

class QtClock final : public Clock {
public:
    double secondsSinceMidnight() override;
    void yield() override;
    void waitForEvents(std::chrono::milliseconds atMost) override;
};

class StandardRandom final : public Random {
public:
    void seed(double seed) override;
    double next() override;

private:
    std::mt19937_64 m_generator;
};

} // namespace zentrope
