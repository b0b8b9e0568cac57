// What the service counts for /metrics: documents converted and failed and
// the seconds each conversion took, told by the queue as jobs end; the
// queue's length and the instances running are read when asked.
#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>

namespace zentrope {

class ServiceMetrics {
public:
    /// The upper bounds of the conversion-seconds histogram's buckets.
    static constexpr std::array<double, 10> bucketBounds{0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30, 60, 120};

    void documentEnded(bool converted, std::chrono::milliseconds took);

    /// The mean seconds of a conversion so far; none before the first.
    double meanSeconds() const;

    /// The Prometheus text exposition (format 0.0.4).
    std::string exposition(std::size_t queueLength, int converting, int instancesRunning) const;

private:
    mutable std::mutex m_mutex;
    long long m_converted = 0;
    long long m_failed = 0;
    std::array<long long, bucketBounds.size()> m_bucketCounts{}; // each bucket alone, summed when shown
    double m_secondsSum = 0;
};

} // namespace zentrope
