// Conversions for a long-lived program: workers that keep their stand-in
// instances between requests, and a bounded queue of jobs that arrive in
// batches (the documents of one request) while earlier ones run.
#pragma once

#include "convert/conversion_run.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zentrope {

/// The outcomes of one batch, filled in as its jobs end.
class ConversionBatch {
public:
    explicit ConversionBatch(std::vector<ConversionJob> jobs);

    const std::vector<ConversionJob>& jobs() const { return m_jobs; }

    /// Waits until every job has ended or `deadline` has passed; true when
    /// every job has ended.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);

    /// The outcome of each job and how long it took, in the order of the
    /// jobs; only once waitUntil has returned true.
    const std::vector<Status>& outcomes() const { return m_outcomes; }
    const std::vector<std::chrono::milliseconds>& durations() const { return m_durations; }

    /// Jobs that failed because they were taken off the queue before a
    /// worker began them (the batch was given up, or the queue stopped).
    std::size_t neverStarted() const;

private:
    friend class ConversionQueue;
    void ended(std::size_t index, Status status, std::chrono::milliseconds took, bool started);

    std::vector<ConversionJob> m_jobs;
    std::vector<Status> m_outcomes;
    std::vector<std::chrono::milliseconds> m_durations;
    std::size_t m_ended = 0;
    std::size_t m_neverStarted = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
};

class ConversionQueue {
public:
    /// Starts `workers` worker threads, each making its worker on its own
    /// thread; at most `capacity` jobs wait for a worker. `observer` is told
    /// of each job as it ends, one at a time.
    ConversionQueue(int workers, std::size_t capacity, WorkerFactory makeWorker, JobObserver observer = {});

    /// Stops, as stop() does.
    ~ConversionQueue();

    ConversionQueue(const ConversionQueue&) = delete;
    ConversionQueue& operator=(const ConversionQueue&) = delete;

    /// Queues all of the jobs, or none when they do not all fit or the queue
    /// has stopped.
    std::shared_ptr<ConversionBatch> submit(std::vector<ConversionJob> jobs);

    /// Takes the batch's jobs that have not started off the queue; they end
    /// as failed. Jobs already running finish.
    void cancel(const std::shared_ptr<ConversionBatch>& batch);

    /// Jobs waiting for a worker.
    std::size_t waiting() const;

    /// Jobs a worker is converting now.
    int converting() const;

    /// Workers that hold a running stand-in instance.
    int instancesRunning() const;

    /// Whether no more jobs are taken.
    bool stopped() const;

    /// Refuses new jobs, fails those still waiting, lets the running ones
    /// finish and ends the workers with their instances. Safe to call more
    /// than once.
    void stop();

private:
    struct QueuedJob {
        std::shared_ptr<ConversionBatch> batch;
        std::size_t index;
    };

    void work(std::size_t workerIndex, const WorkerFactory& makeWorker);
    std::optional<QueuedJob> nextJob();

    const std::size_t m_capacity;
    JobObserver m_observer;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobArrived;
    std::deque<QueuedJob> m_waiting; // oldest first
    bool m_stopped = false;
    int m_converting = 0;
    std::vector<char> m_holdsInstance; // per worker, under m_mutex
    std::mutex m_observerMutex;
    std::vector<std::thread> m_threads;
};

} // namespace zentrope
