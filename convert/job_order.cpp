// The order in which the workers take the jobs.
#include "convert/job_order.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace zentrope {

std::vector<ConversionJob> largestFirst(std::vector<ConversionJob> jobs, const FileSizeOf& sizeOf)
{
    std::vector<std::pair<std::optional<std::uintmax_t>, ConversionJob>> sized;
    sized.reserve(jobs.size());
    for (auto& job : jobs) {
        auto size = sizeOf(job.source);
        sized.emplace_back(size, std::move(job));
    }
    // An unknown size sorts below every known one.
    std::stable_sort(sized.begin(), sized.end(), [](const auto& left, const auto& right) { return left.first > right.first; });
    jobs.clear();
    for (auto& [size, job] : sized)
        jobs.push_back(std::move(job));
    return jobs;
}

std::optional<std::uintmax_t> fileSizeOnDisk(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return size;
}

} // namespace zentrope
