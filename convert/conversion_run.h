// A whole zentrope-convert run: the jobs shared out to the workers, the
// progress line, the failures as they happen, and the tally.
#pragma once

#include "convert/conversion_worker.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace zentrope {

struct ConversionTally {
    int converted = 0;
    int failed = 0;
};

/// Makes one worker with platform objects of its own; called once per
/// worker thread, on that thread.
using WorkerFactory = std::function<std::unique_ptr<ConversionWorker>()>;

/// Told of each job as it ends, one at a time: its outcome and how long it took.
using JobObserver = std::function<void(const ConversionJob&, const Status&, std::chrono::milliseconds)>;

/// Converts the jobs with `workers` workers at once. Failures go to `errors`
/// one line each, and at the end one line names the fonts the printer
/// lacked in the whole run; on a terminal `progress` shows a line that is
/// redrawn.
ConversionTally runConversions(const std::vector<ConversionJob>& jobs, int workers, const WorkerFactory& makeWorker, std::ostream& errors,
                               std::ostream* progress, const JobObserver& observer = {});

} // namespace zentrope
