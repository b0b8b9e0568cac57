// A whole zentrope-convert run.
#include "convert/conversion_run.h"

#include "export/left_out_pictures_notice.h"
#include "export/missing_fonts.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace zentrope {

namespace {

// "/docs/a.pub" gives "a.pub". A path with no slash is returned whole.
std::string fileNameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Everything the workers share: the next job to take and the output streams.
class SharedRun {
public:
    SharedRun(const std::vector<ConversionJob>& jobs, std::ostream& errors, std::ostream* progress, const JobObserver& observer)
        : m_jobs(jobs), m_errors(errors), m_progress(progress), m_observer(observer)
    { }

    const ConversionJob* nextJob()
    {
        // fetch_add gives each index to exactly one thread. With 3 jobs the threads get 0, 1 and
        // 2, and every later call gets 3 or more, so it returns nullptr.
        auto index = m_next.fetch_add(1);
        return index < m_jobs.size() ? &m_jobs[index] : nullptr;
    }

    void finished(const ConversionJob& job, const Status& status, const std::vector<std::string>& leftOutPictures,
                  std::chrono::milliseconds took)
    {
        // One mutex covers the observer, the tally, the missing fonts and both streams. Lines from
        // different workers therefore never interleave, and observer calls run one at a time.
        std::lock_guard lock(m_mutex);
        if (m_observer)
            m_observer(job, status, took);
        if (status.ok()) {
            ++m_tally.converted;
            if (const std::string notice = leftOutPicturesNotice(job.source, leftOutPictures); !notice.empty()) {
                clearProgress();
                m_errors << "zentrope-convert: " << notice << "\n" << std::flush;
            }
        } else {
            ++m_tally.failed;
            // The progress line is blanked before any message, because progress and errors can be
            // the same stream; the message would otherwise follow the progress text on its line.
            clearProgress();
            m_errors << "zentrope-convert: " << status.error().description << "\n" << std::flush;
        }
        showProgress(job);
    }

    void lacked(const std::set<std::string>& faces)
    {
        std::lock_guard lock(m_mutex);
        m_missingFaces.insert(faces.begin(), faces.end());
    }

    ConversionTally tally()
    {
        std::lock_guard lock(m_mutex);
        clearProgress();
        // The missing-fonts notice is written once, from the union of every worker's faces.
        // tally() is called only after all threads have joined.
        if (const std::string notice = missingFontsNotice(m_missingFaces); !notice.empty())
            m_errors << "zentrope-convert: " << notice << "\n" << std::flush;
        return m_tally;
    }

private:
    void showProgress(const ConversionJob& job)
    {
        if (!m_progress)
            return;
        clearProgress();
        // The tally already counts this job. The third of 10 documents to end, "/x/b.pub", shows
        // as "[3/10] b.pub".
        auto done = m_tally.converted + m_tally.failed;
        auto line = "[" + std::to_string(done) + "/" + std::to_string(m_jobs.size()) + "] " + fileNameOf(job.source);
        *m_progress << line << std::flush;
        m_progressWidth = line.size();
    }

    void clearProgress()
    {
        if (!m_progress || m_progressWidth == 0)
            return;
        *m_progress << "\r" << std::string(m_progressWidth, ' ') << "\r" << std::flush;
        m_progressWidth = 0;
    }

    const std::vector<ConversionJob>& m_jobs;
    std::ostream& m_errors;
    std::ostream* m_progress;
    const JobObserver& m_observer;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    ConversionTally m_tally;
    std::set<std::string> m_missingFaces;
    std::size_t m_progressWidth = 0;
};

} // namespace

ConversionTally runConversions(const std::vector<ConversionJob>& jobs, int workers, const WorkerFactory& makeWorker, std::ostream& errors,
                               std::ostream* progress, const JobObserver& observer)
{
    SharedRun run(jobs, errors, progress, observer);
    auto work = [&] {
        auto worker = makeWorker();
        while (auto* job = run.nextJob()) {
            const auto start = std::chrono::steady_clock::now();
            auto status = worker->convert(*job);
            run.finished(*job, status, worker->leftOutPictures(), std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
        }
        // Each worker hands in its fonts only after its last job, and they are merged into the
        // run's set.
        run.lacked(worker->missingFaces());
    };
    std::vector<std::thread> threads;
    // The thread count is the smaller of workers and jobs, but at least 1. With 8 workers and 3
    // jobs, 2 threads start and the calling thread is the third. With no jobs, the caller alone
    // makes a worker and finds no job.
    const auto count = std::max(1, std::min<int>(workers, static_cast<int>(jobs.size())));
    for (int i = 1; i < count; ++i)
        threads.emplace_back(work);
    // The calling thread works as one of the workers itself.
    work();
    for (auto& thread : threads)
        thread.join();
    return run.tally();
}

} // namespace zentrope
