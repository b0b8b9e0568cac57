// What the service counts for /metrics.
#include "serve/service_metrics.h"

#include <sstream>

namespace zentrope {

void ServiceMetrics::documentEnded(bool converted, std::chrono::milliseconds took)
{
    // The duration becomes fractional seconds once, before the lock, so the locked section only
    // updates counters; 1500 ms becomes 1.5.
    const double seconds = std::chrono::duration<double>(took).count();
    std::lock_guard lock(m_mutex);
    // Failures are added to the sum and the histogram as well, so the mean and the histogram cover
    // every document that ended.
    ++(converted ? m_converted : m_failed);
    m_secondsSum += seconds;
    // Only the first bucket whose bound holds the time is counted: 1.5 s goes under the 2.5 bound
    // alone, and a time over 120 s goes under none and shows only in the +Inf line.
    for (std::size_t bucket = 0; bucket < bucketBounds.size(); ++bucket)
        if (seconds <= bucketBounds[bucket]) {
            ++m_bucketCounts[bucket];
            break;
        }
}

double ServiceMetrics::meanSeconds() const
{
    std::lock_guard lock(m_mutex);
    const auto count = m_converted + m_failed;
    // Before any document has ended, the division is skipped and 0 is returned.
    return count == 0 ? 0 : m_secondsSum / static_cast<double>(count);
}

std::string ServiceMetrics::exposition(std::size_t queueLength, int converting, int instancesRunning) const
{
    // One lock for the whole text makes the counters, sum and buckets all come from one moment.
    std::lock_guard lock(m_mutex);
    std::ostringstream text;
    text << "# HELP zentrope_documents_converted_total Documents converted to PDF.\n"
         << "# TYPE zentrope_documents_converted_total counter\n"
         << "zentrope_documents_converted_total " << m_converted << "\n"
         << "# HELP zentrope_documents_failed_total Documents that could not be converted.\n"
         << "# TYPE zentrope_documents_failed_total counter\n"
         << "zentrope_documents_failed_total " << m_failed << "\n"
         << "# HELP zentrope_conversion_seconds Time a worker spent on one document.\n"
         << "# TYPE zentrope_conversion_seconds histogram\n";
    // Buckets are stored one by one and summed here, since the format's buckets are cumulative:
    // counts 2, 0, 1 print as 2, 2, 3.
    long long cumulative = 0;
    for (std::size_t bucket = 0; bucket < bucketBounds.size(); ++bucket) {
        cumulative += m_bucketCounts[bucket];
        text << "zentrope_conversion_seconds_bucket{le=\"" << bucketBounds[bucket] << "\"} " << cumulative << "\n";
    }
    // The +Inf bucket and the count are the total of ended documents, which includes those slower
    // than the last bound.
    text << "zentrope_conversion_seconds_bucket{le=\"+Inf\"} " << m_converted + m_failed << "\n"
         << "zentrope_conversion_seconds_sum " << m_secondsSum << "\n"
         << "zentrope_conversion_seconds_count " << m_converted + m_failed << "\n"
         << "# HELP zentrope_queue_length Documents waiting for a worker.\n"
         << "# TYPE zentrope_queue_length gauge\n"
         << "zentrope_queue_length " << queueLength << "\n"
         << "# HELP zentrope_documents_converting Documents being converted now.\n"
         << "# TYPE zentrope_documents_converting gauge\n"
         << "zentrope_documents_converting " << converting << "\n"
         << "# HELP zentrope_instances_running Publisher stand-in instances kept by the workers.\n"
         << "# TYPE zentrope_instances_running gauge\n"
         << "zentrope_instances_running " << instancesRunning << "\n";
    return text.str();
}

} // namespace zentrope
