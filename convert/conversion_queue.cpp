// Conversions for a long-lived program.
#include "convert/conversion_queue.h"

#include "export/document_failure.h"

#include <algorithm>

namespace zentrope {

// Outcomes and durations get one slot per job up front, so ended() can assign by index from any
// worker thread without resizing.
ConversionBatch::ConversionBatch(std::vector<ConversionJob> jobs)
    : m_jobs(std::move(jobs)), m_outcomes(m_jobs.size()), m_durations(m_jobs.size())
{ }

bool ConversionBatch::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the lock, so spurious wake-ups do not end the wait. A batch
    // of no jobs has m_ended == size == 0 and returns true at once.
    return m_changed.wait_until(lock, deadline, [&] { return m_ended == m_jobs.size(); });
}

std::size_t ConversionBatch::neverStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_neverStarted;
}

// Each job reaches ended once, on exactly one path: cancel or stop takes it off m_waiting under
// the queue mutex, or nextJob pops it for work. So m_ended reaches the job count only when every
// job is done.
void ConversionBatch::ended(std::size_t index, Status status, std::chrono::milliseconds took, bool started)
{
    {
        std::lock_guard lock(m_mutex);
        if (!started)
            ++m_neverStarted;
        m_outcomes[index] = std::move(status);
        m_durations[index] = took;
        ++m_ended;
    }
    // Waiters are notified after the lock is released, so they can take it as soon as they wake.
    m_changed.notify_all();
}

// A worker count below 1 becomes 1. One thread is started per slot of m_holdsInstance, and each
// thread builds its own worker through makeWorker.
ConversionQueue::ConversionQueue(int workers, std::size_t capacity, WorkerFactory makeWorker, JobObserver observer)
    : m_capacity(capacity), m_observer(std::move(observer)), m_holdsInstance(static_cast<std::size_t>(std::max(1, workers)), 0)
{
    for (std::size_t index = 0; index < m_holdsInstance.size(); ++index)
        m_threads.emplace_back([this, index, makeWorker] { work(index, makeWorker); });
}

ConversionQueue::~ConversionQueue()
{
    stop();
}

// Capacity counts only jobs still waiting, not jobs running. A batch goes in whole or not at all:
// with capacity 10 and 7 waiting, a batch of 4 makes 11, so nullptr comes back and nothing is
// queued. After stop, submit always returns nullptr.
std::shared_ptr<ConversionBatch> ConversionQueue::submit(std::vector<ConversionJob> jobs)
{
    auto batch = std::make_shared<ConversionBatch>(std::move(jobs));
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped || m_waiting.size() + batch->jobs().size() > m_capacity)
            return nullptr;
        for (std::size_t index = 0; index < batch->jobs().size(); ++index)
            m_waiting.push_back({batch, index});
    }
    // notify_all rather than notify_one, because one batch can give work to several idle workers.
    m_jobArrived.notify_all();
    return batch;
}

void ConversionQueue::cancel(const std::shared_ptr<ConversionBatch>& batch)
{
    std::vector<QueuedJob> taken;
    {
        std::lock_guard lock(m_mutex);
        auto of = [&](const QueuedJob& queued) { return queued.batch == batch; };
        std::copy_if(m_waiting.begin(), m_waiting.end(), std::back_inserter(taken), of);
        m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(), of), m_waiting.end());
    }
    // The taken jobs are failed after the queue mutex is released; ended takes only the batch's
    // own mutex. Jobs a worker already popped are no longer in m_waiting, so they run to their
    // end.
    for (const auto& queued : taken)
        queued.batch->ended(queued.index,
                            failure(documentFailure(queued.batch->jobs()[queued.index].source, "its request was given up before it began")),
                            std::chrono::milliseconds(0), false);
}

std::size_t ConversionQueue::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

int ConversionQueue::converting() const
{
    std::lock_guard lock(m_mutex);
    return m_converting;
}

int ConversionQueue::instancesRunning() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_holdsInstance.begin(), m_holdsInstance.end(), 1));
}

bool ConversionQueue::stopped() const
{
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

void ConversionQueue::stop()
{
    std::deque<QueuedJob> taken;
    {
        std::lock_guard lock(m_mutex);
        // Once m_stopped is set under the lock, submit refuses every batch. Swapping out m_waiting
        // empties the queue, so the woken workers get nullopt from nextJob.
        m_stopped = true;
        taken.swap(m_waiting);
    }
    m_jobArrived.notify_all();
    for (const auto& queued : taken)
        queued.batch->ended(queued.index,
                            failure(documentFailure(queued.batch->jobs()[queued.index].source, "conversions stopped before it began")),
                            std::chrono::milliseconds(0), false);
    // A second call finds the queue empty and no thread joinable, so it does nothing. A thread is
    // never joined from itself, for example when stop runs inside the observer on a worker thread;
    // join would throw there.
    for (auto& thread : m_threads)
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
            thread.join();
}

std::optional<ConversionQueue::QueuedJob> ConversionQueue::nextJob()
{
    std::unique_lock lock(m_mutex);
    // The wait ends when a job arrives or on stop. An empty queue at that point means stop, and
    // the worker leaves its loop.
    m_jobArrived.wait(lock, [&] { return m_stopped || !m_waiting.empty(); });
    if (m_waiting.empty())
        return std::nullopt;
    auto queued = std::move(m_waiting.front());
    m_waiting.pop_front();
    // The pop and the increment happen under one lock, so a job counted in waiting() or in
    // converting() is never missed between the two.
    ++m_converting;
    return queued;
}

void ConversionQueue::work(std::size_t workerIndex, const WorkerFactory& makeWorker)
{
    // The worker is made on its own thread, as WorkerFactory requires.
    auto worker = makeWorker();
    while (auto queued = nextJob()) {
        const auto& job = queued->batch->jobs()[queued->index];
        const auto start = std::chrono::steady_clock::now();
        auto status = worker->convert(job);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        {
            std::lock_guard lock(m_mutex);
            // holdsInstance is read again after each job, because a conversion may drop or retire
            // the worker's instance.
            m_holdsInstance[workerIndex] = worker->holdsInstance() ? 1 : 0;
            --m_converting;
        }
        // The observer runs outside m_mutex, so submit and the counters stay usable while it runs.
        // Its own mutex lets only one observer call run at a time.
        if (m_observer) {
            std::lock_guard lock(m_observerMutex);
            m_observer(job, status, took);
        }
        // ended comes after the observer, so a waitUntil that returns true means the observer has
        // already seen every job of the batch.
        queued->batch->ended(queued->index, std::move(status), took, true);
    }
    // The worker ends its instance as it goes.
    worker.reset();
    std::lock_guard lock(m_mutex);
    // Once the worker is destroyed, its slot goes back to 0 and instancesRunning stops counting
    // it.
    m_holdsInstance[workerIndex] = 0;
}

} // namespace zentrope
