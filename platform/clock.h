// Time and the message loop: the seconds-since-midnight timer, yielding to
// pending events, and the random draw seeded from the timer.
#pragma once

#include <chrono>

namespace zentrope {

class Clock {
public:
    virtual ~Clock() = default;

    /// Local time of day in seconds, with fractions, from 0 up to 86400.
    virtual double secondsSinceMidnight() = 0;

    /// Handles every pending event of the window (clicks, paints, timers).
    virtual void yield() = 0;

    /// Like yield(), but first waits up to `atMost` for an event to arrive,
    /// so a waiting loop does not keep a processor busy.
    virtual void waitForEvents(std::chrono::milliseconds atMost) = 0;
};

/// A uniform random source.
class Random {
public:
    virtual ~Random() = default;
    virtual void seed(double seed) = 0;
    /// A number from 0 up to but excluding 1.
    virtual double next() = 0;
};

} // namespace zentrope
