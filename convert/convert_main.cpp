// zentrope-convert: converts Publisher documents to PDF files from a
// terminal, a script or a server, with no display, through the same
// Publisher stand-in and PDF printer as the window.
#include "convert/conversion_run.h"
#include "convert/convert_options.h"
#include "convert/document_collection.h"
#include "convert/set_up_check.h"
#include "export/output_names.h"
#include "platform/linux/file_registry.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/linux/xdg_settings_store.h"
#include "core/paths.h"
#include "platform/file_queries.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>
#include <unistd.h>

using namespace zentrope;

namespace {

// The platform objects one worker owns.
struct WorkerPlatform {
    XdgSettingsStore settings;
    StandInAutomation automation {deadlinesFromSettings(settings)};
    FileRegistry registry;
    PrinterList printers {printerLockDeadlineFromSettings(settings)};
};

class OwningWorker final : public ConversionWorker {
public:
    explicit OwningWorker(std::unique_ptr<WorkerPlatform> platform)
        : ConversionWorker(platform->automation, platform->registry, platform->printers)
        , m_platform(std::move(platform))
    {
    }

private:
    std::unique_ptr<WorkerPlatform> m_platform;
};

Result<std::string> absoluteFolder(const std::string& folder)
{
    char* resolved = realpath(folder.c_str(), nullptr);
    if (!resolved)
        return failure("The output folder \"" + folder + "\" does not exist.");
    std::string path = resolved;
    std::free(resolved);
    PosixFileSystem files;
    if (!FolderExists(files, path))
        return failure("The output folder \"" + folder + "\" is not a folder.");
    return path;
}

// Output names are given out in argument order before any work starts, so
// the same documents always get the same PDFs, whatever finishes first.
std::vector<ConversionJob> planJobs(const std::vector<std::string>& documents, const std::string& outputFolder)
{
    OutputNames names;
    std::vector<ConversionJob> jobs;
    for (const auto& document : documents)
        jobs.push_back({document, names.claim(withTrailingSeparator(outputFolder) + OutputFileName(FileNameFromPath(document)))});
    return jobs;
}

// Ends the run's own output; a line that could not be written (a full disk
// behind the redirection) fails the run like a failed document.
bool outputWritten()
{
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout)
        return true;
    const std::string reason = errno != 0 ? std::strerror(errno) : "the stream failed";
    std::cerr << "zentrope-convert: the summary cannot be written to the standard output: " << reason << ".\n" << std::flush;
    return false;
}

int fail(const std::string& description)
{
    std::cerr << "zentrope-convert: " << description << "\nTry 'zentrope-convert --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parseConvertOptions({argv + 1, argv + argc}, static_cast<int>(std::thread::hardware_concurrency()));
    if (!options.ok())
        return fail(options.error().description);
    if (options.value().help) {
        std::cout << convertUsage();
        return 0;
    }
    auto outputFolder = absoluteFolder(options.value().outputFolder);
    if (!outputFolder.ok())
        return fail(outputFolder.error().description);

    PosixFileSystem files;
    auto collection = collectDocuments(files, options.value().inputs, options.value().extension);
    for (const auto& problem : collection.problems)
        std::cerr << "zentrope-convert: " << problem << "\n";
    auto jobs = planJobs(collection.documents, outputFolder.value());

    files.removeLeftTemporaries(outputFolder.value());

    ConversionTally tally;
    if (auto setUp = checkConversionSetUp(); !setUp && !jobs.empty()) {
        std::cerr << "zentrope-convert: " << setUp.error().description << "\n";
        tally.failed = static_cast<int>(jobs.size());
    } else {
        auto makeWorker = [] { return std::unique_ptr<ConversionWorker>(std::make_unique<OwningWorker>(std::make_unique<WorkerPlatform>())); };
        tally = runConversions(jobs, options.value().jobs, makeWorker, std::cerr, isatty(STDERR_FILENO) ? &std::cerr : nullptr);
    }

    errno = 0;
    std::cout << jobs.size() << (jobs.size() == 1 ? " document: " : " documents: ") << tally.converted << " converted, "
              << tally.failed << " failed" << (collection.problems.empty() ? "" : ", some inputs not found") << "\n";
    const bool told = outputWritten() && std::cerr.flush() && !std::ferror(stderr);
    return told && tally.failed == 0 && collection.problems.empty() && !jobs.empty() ? 0 : 1;
}
