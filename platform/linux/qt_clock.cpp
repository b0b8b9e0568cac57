// Time of day and the Qt event loop.
#include "platform/linux/qt_clock.h"

#include <QCoreApplication>
#include <QTime>
#include <QTimer>
#include <bit>

namespace zentrope {

double QtClock::secondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void QtClock::yield()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtClock::waitForEvents(std::chrono::milliseconds atMost)
{
    // The timer guarantees a wake-up; any earlier event ends the wait sooner.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(atMost);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void StandardRandom::seed(double seed)
{
    m_generator.seed(std::bit_cast<std::uint64_t>(seed));
}

double StandardRandom::next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_generator);
}

} // namespace zentrope
