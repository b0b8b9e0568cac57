// The folders a run writes its PDFs into.
#include "convert/output_folders.h"

#include "core/replacing_file.h"
#include "platform/linux/posix_file_system.h"

#include <filesystem>
#include <map>

namespace zentrope {

namespace {

// Why `folder` takes no PDF; empty when it does.
std::string unwritableReason(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "The output folder \"" + folder + "\" cannot be made: " + error.message() + ".";
    PosixFileSystem().removeLeftTemporaries(folder);
    if (auto tried = temporaryCanBeMadeIn(folder); !tried)
        return "The output folder \"" + folder + "\" cannot be written: " + tried.error().description;
    return "";
}

} // namespace

OutputFolderCheck prepareOutputFolders(const std::vector<ConversionJob>& jobs)
{
    std::map<std::string, std::string> reasons; // folder -> why it takes no PDF, or empty
    std::map<std::string, std::size_t> refused; // folder -> its place in `unwritable`
    OutputFolderCheck check;
    for (const auto& job : jobs) {
        const auto folder = std::filesystem::path(job.output).parent_path().string();
        auto known = reasons.find(folder);
        if (known == reasons.end())
            known = reasons.emplace(folder, unwritableReason(folder)).first;
        if (known->second.empty()) {
            check.writable.push_back(job);
            continue;
        }
        auto [place, added] = refused.emplace(folder, check.unwritable.size());
        if (added)
            check.unwritable.push_back({folder, known->second, {}});
        check.unwritable[place->second].jobs.push_back(job);
    }
    return check;
}

} // namespace zentrope
