// zentrope-convert: converts Publisher documents to PDF files from a
// terminal, a script, a server or a cluster's job engine, with no display,
// through the same Publisher stand-in and PDF printer as the window.
#include "convert/conversion_run.h"
#include "convert/convert_options.h"
#include "convert/document_collection.h"
#include "convert/job_order.h"
#include "convert/job_plan.h"
#include "convert/manifest.h"
#include "convert/output_folders.h"
#include "convert/private_run_state.h"
#include "convert/process_memory.h"
#include "convert/resume_plan.h"
#include "convert/shard_choice.h"
#include "convert/stand_in_worker.h"
#include "platform/linux/posix_file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

using namespace zentrope;

namespace {

// Exit statuses: 0 when everything converted, 1 when anything failed or could not be told, 2 for a
// usage or set-up error, which ends the run before converting.
constexpr int allConverted = 0;
constexpr int someFailed = 1;
constexpr int usageOrSetUpError = 2;

// Ends the run's own output; a line that could not be written (a full disk
// behind the redirection) fails the run like a failed document.
bool outputWritten()
{
    // Both the C++ stream and the C stdout buffer are flushed. ferror catches a write that failed
    // earlier, not only the last one.
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout)
        return true;
    // When errno is 0, there is no system reason to quote.
    const std::string reason = errno != 0 ? std::strerror(errno) : "the stream failed";
    std::cerr << "zentrope-convert: the summary cannot be written to the standard output: " << reason << ".\n" << std::flush;
    return false;
}

int fail(const std::string& description)
{
    // Every usage or set-up error goes to standard error with a pointer to --help and gives status
    // 2.
    std::cerr << "zentrope-convert: " << description << "\nTry 'zentrope-convert --help'.\n";
    return usageOrSetUpError;
}

// The output folder as an absolute path, made with its parents when missing.
Result<std::string> outputFolderMade(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return failure("The output folder \"" + folder + "\" cannot be made: " + error.message() + ".");
    auto absolute = std::filesystem::canonical(folder, error);
    // Canonical makes the folder absolute, so every planned output path is absolute. The
    // is_directory check refuses a path that resolves to something other than a folder.
    if (error || !std::filesystem::is_directory(absolute))
        return failure("The output folder \"" + folder + "\" is not a folder.");
    return absolute.string();
}

// The documents of the arguments and of the --files-from list.
Result<DocumentCollection> documentsToConvert(const ConvertOptions& options)
{
    PosixFileSystem files;
    auto collection = collectDocuments(files, options.inputs, options.extension);
    if (options.filesFrom.empty())
        return collection;
    std::ifstream file;
    // "-" reads the list from standard input; any other name has to open or the run stops.
    if (options.filesFrom != "-") {
        file.open(options.filesFrom, std::ios::binary);
        if (!file)
            return failure("The list \"" + options.filesFrom + "\" cannot be read.");
    }
    auto listed
        = listedDocuments(options.filesFrom == "-" ? std::cin : file, options.nulSeparated, std::filesystem::current_path().string());
    collection.documents.insert(collection.documents.end(), listed.begin(), listed.end());
    return collection;
}

// --merge-manifests OUT IN...: the last record of each document wins. Lines
// that give no record are named and counted, and the merge is not whole.
int mergeManifests(const ConvertOptions& options)
{
    std::vector<std::vector<ManifestRecord>> manifests;
    std::size_t leftOut = 0;
    for (const auto& input : options.inputs) {
        if (!std::filesystem::exists(input))
            return fail("The manifest \"" + input + "\" does not exist.");
        auto contents = readManifestFile(input);
        if (!contents)
            return fail(contents.error().description);
        for (const auto& line : contents.value().leftOut)
            std::cerr << "zentrope-convert: line " << line.number << " of the manifest \"" << input << "\" is left out: " << line.reason
                      << ".\n";
        leftOut += contents.value().leftOut.size();
        manifests.push_back(std::move(contents.value().records));
    }
    const auto merged = mergeManifestRecords(manifests);
    auto writer = ManifestWriter::open(options.mergedManifest, false);
    if (!writer)
        return fail(writer.error().description);
    for (const auto& record : merged)
        if (auto written = writer.value()->write(record); !written)
            return fail(written.error().description);
    const auto totals = totalsOf(merged);
    std::cout << totals.documents << (totals.documents == 1 ? " document: " : " documents: ") << totals.converted << " converted, "
              << totals.failed << " failed, " << totals.skipped << " skipped";
    if (leftOut > 0)
        std::cout << "; " << leftOut << (leftOut == 1 ? " line" : " lines") << " left out";
    std::cout << "\n";
    const bool told = outputWritten();
    // The merge returns 1 when a merged record failed, a line was left out, or the summary could
    // not be written.
    return told && totals.failed == 0 && leftOut == 0 ? allConverted : someFailed;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments after the program name go to the parser, with the machine's hardware thread
    // count.
    auto parsed = parseConvertOptions({argv + 1, argv + argc}, static_cast<int>(std::thread::hardware_concurrency()));
    if (!parsed.ok())
        return fail(parsed.error().description);
    const auto& options = parsed.value();
    if (options.help || options.version) {
        std::cout << (options.help ? convertUsage() : convertVersion());
        return allConverted;
    }
    // A merge converts nothing and ends here.
    if (!options.mergedManifest.empty())
        return mergeManifests(options);

    // The whole sorted list names every PDF, then this worker takes its part.
    auto shard = chooseShard(options, processEnvironment());
    // Shard settings are checked before the output folder is made or any document is read.
    if (!shard)
        return fail(shard.error().description);
    auto outputFolder = outputFolderMade(options.outputFolder);
    if (!outputFolder)
        return fail(outputFolder.error().description);
    auto collection = documentsToConvert(options);
    if (!collection)
        return fail(collection.error().description);
    for (const auto& problem : collection.value().problems)
        std::cerr << "zentrope-convert: " << problem << "\n";
    const auto allJobs = planJobs(collection.value().documents, outputFolder.value(), options.keepTree);
    std::vector<ConversionJob> jobs;
    // positionsOfShard picks this shard's places in the full plan, so every shard sees the same
    // list.
    for (auto position : positionsOfShard(allJobs.size(), shard.value().shard))
        jobs.push_back(allJobs[position]);
    const auto shardName = std::to_string(shard.value().shard.index) + "/" + std::to_string(shard.value().shard.count);
    // The shard line is printed only when the shard came from a source named in the result.
    if (!shard.value().source.empty())
        std::cout << "zentrope-convert: shard " << shardName << " (from " << shard.value().source << "): " << jobs.size() << " of "
                  << allJobs.size() << " documents\n"
                  << std::flush;

    // --resume leaves out what an earlier run converted.
    std::vector<ManifestRecord> earlier;
    // Earlier records are read only when resuming with a manifest; otherwise earlier stays empty.
    if (options.resume && !options.manifest.empty()) {
        auto contents = readManifestFile(options.manifest);
        if (!contents)
            return fail(contents.error().description);
        earlier = std::move(contents.value().records);
    }
    auto split = options.resume ? splitForResume(jobs, earlier) : ResumeSplit{jobs, {}};
    std::unique_ptr<ManifestWriter> manifest;
    if (!options.manifest.empty()) {
        // The manifest is opened with the resume flag.
        auto opened = ManifestWriter::open(options.manifest, options.resume);
        if (!opened)
            return fail(opened.error().description);
        manifest = std::move(opened.value());
    }
    bool manifestWhole = true;
    // After the first failed write, nothing more is written, and manifestWhole stays false; that
    // alone makes the run end with status 1. Without a manifest, record does nothing.
    auto record = [&](const ManifestRecord& entry) {
        if (!manifest || !manifestWhole)
            return;
        if (auto written = manifest->write(entry); !written) {
            std::cerr << "zentrope-convert: " << written.error().description << "\n";
            manifestWhole = false;
        }
    };
    // Skipped documents are recorded before any conversion starts.
    for (const auto& job : split.skipped)
        record({job.source, job.output, "skipped", "", std::nullopt, std::nullopt, 0, shardName});
    // A folder that takes no PDF fails its documents with one line, told once.
    const auto folders = prepareOutputFolders(split.toConvert);
    int refused = 0;
    for (const auto& folder : folders.unwritable) {
        std::cerr << "zentrope-convert: " << folder.reason << " " << folder.jobs.size()
                  << (folder.jobs.size() == 1 ? " document is" : " documents are") << " not converted.\n";
        for (const auto& job : folder.jobs)
            record({job.source, job.output, "failed", folder.reason, std::nullopt, std::nullopt, 0, shardName});
        // Refused documents never reach runConversions, so they are added to its failed count
        // afterwards.
        refused += static_cast<int>(folder.jobs.size());
    }

    // The stand-ins run on state of this run's own, on this host.
    std::unique_ptr<PrivateRunState> state;
    // The private state is made only when some document will be converted. If it cannot be made,
    // the run ends with status 2 and no summary, after the skipped and refused records are
    // written.
    if (!folders.writable.empty()) {
        auto created = PrivateRunState::create("zentrope-convert");
        if (!created) {
            std::cerr << "zentrope-convert: " << created.error().description << "\n";
            return usageOrSetUpError;
        }
        state = std::move(created.value());
    }
    const long long memoryCeiling = instanceMemoryCeiling(options.maxMemoryMegabytes);
    const InstanceLimits limits{options.recycleAfter, memoryCeiling, residentBytesOf};
    std::optional<std::chrono::milliseconds> timeLimit;
    if (options.timeLimitSeconds > 0)
        timeLimit = std::chrono::seconds(options.timeLimitSeconds);
    // runConversions calls this once per worker thread, on that thread, and every worker shares
    // the same limits.
    auto makeWorker = [&] { return makeStandInWorker(limits, timeLimit, memoryCeiling); };
    // Workers take jobs by position, so the order largestFirst gives, by size on disk, is the
    // order in which documents start.
    const auto order = largestFirst(folders.writable, fileSizeOnDisk);
    // A progress line is drawn only when standard error is a terminal. Errors and progress then
    // share std::cerr, and SharedRun blanks the line before each message.
    auto tally = runConversions(order, options.jobs, makeWorker, std::cerr, isatty(STDERR_FILENO) ? &std::cerr : nullptr,
                                [&](const ConversionJob& job, const Status& status, std::chrono::milliseconds took) {
                                    // Counting a PDF's pages reads all of it: only for a manifest.
                                    if (manifest)
                                        record(manifestRecordOf(job, status, took, shardName));
                                });
    state.reset();
    tally.failed += refused;

    // errno is cleared so that outputWritten can only report an error raised while the summary was
    // written.
    errno = 0;
    std::cout << jobs.size() << (jobs.size() == 1 ? " document: " : " documents: ") << tally.converted << " converted, " << tally.failed
              << " failed";
    if (!split.skipped.empty())
        std::cout << ", " << split.skipped.size() << " skipped";
    std::cout << (collection.value().problems.empty() ? "" : ", some inputs not found") << "\n";
    // Standard error is flushed and checked as well, so an error stream that could not be written
    // also ends the run with 1.
    const bool told = outputWritten() && std::cerr.flush() && !std::ferror(stderr);
    // A run with nothing to convert also returns 1. Ten documents, none failed, every input found
    // and every manifest line written give 0.
    const bool sound = tally.failed == 0 && collection.value().problems.empty() && !allJobs.empty() && manifestWhole;
    return told && sound ? allConverted : someFailed;
}
