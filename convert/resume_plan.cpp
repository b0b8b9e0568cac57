// What --resume leaves out.
#include "convert/resume_plan.h"

#include <map>
#include <sys/stat.h>

namespace zentrope {

namespace {

// The file's last change time, or none when stat fails or the path is not a regular file, so a
// folder at the PDF's path never counts as a converted PDF.
std::optional<timespec> modified(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_mtim;
}

// Seconds decide first, nanoseconds only on a tie; equal times are not later, so a PDF stamped at
// the very moment of its document is converted again.
bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool convertedAlready(const ConversionJob& job, const ManifestRecord* last)
{
    const auto pdf = modified(job.output);
    if (!pdf)
        return false;
    // A record that named this same PDF decides on its own, whatever the times say: "converted" or
    // "skipped" skip the job even after the document changed. A record naming another PDF falls
    // back to comparing times.
    if (last && last->output == job.output)
        return last->status != "failed";
    const auto document = modified(job.source);
    return document && later(*pdf, *document);
}

} // namespace

ResumeSplit splitForResume(const std::vector<ConversionJob>& jobs, const std::vector<ManifestRecord>& earlier)
{
    // A later record of the same input overwrites an earlier one, so each input maps to its last
    // record.
    std::map<std::string, const ManifestRecord*> lastRecord;
    for (const auto& record : earlier)
        lastRecord[record.input] = &record;
    ResumeSplit split;
    for (const auto& job : jobs) {
        auto found = lastRecord.find(job.source);
        const bool done = convertedAlready(job, found == lastRecord.end() ? nullptr : found->second);
        (done ? split.skipped : split.toConvert).push_back(job);
    }
    return split;
}

} // namespace zentrope
