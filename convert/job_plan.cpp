// The PDF each document becomes.
#include "convert/job_plan.h"

#include "core/paths.h"
#include "export/output_names.h"

#include <algorithm>

namespace zentrope {

namespace {

// The folder below the output folder where a document's PDF goes: its
// folder relative to its root with --keep-tree, else none.
std::string relativeFolder(const FoundDocument& document, bool keepTree)
{
    if (!keepTree || document.root.empty())
        return "";
    const auto root = withTrailingSeparator(document.root);
    if (!document.path.starts_with(root))
        return "";
    const auto relative = document.path.substr(root.size());
    const auto slash = relative.rfind(pathSeparator);
    return slash == std::string::npos ? "" : relative.substr(0, slash + 1);
}

} // namespace

std::vector<ConversionJob> planJobs(std::vector<FoundDocument> documents, const std::string& outputFolder, bool keepTree)
{
    std::stable_sort(documents.begin(), documents.end(), [](const FoundDocument& a, const FoundDocument& b) { return a.path < b.path; });
    OutputNames names;
    std::vector<ConversionJob> jobs;
    jobs.reserve(documents.size());
    const auto folder = withTrailingSeparator(outputFolder);
    for (const auto& document : documents) {
        const auto output = folder + relativeFolder(document, keepTree) + OutputFileName(FileNameFromPath(document.path));
        jobs.push_back({document.path, names.claim(output)});
    }
    return jobs;
}

} // namespace zentrope
