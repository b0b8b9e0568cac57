// How a request's documents become its answer.
#include "serve/conversion_answer.h"

#include "convert/manifest.h"
#include "export/output_names.h"
#include "serve/http_status.h"
#include "serve/zip_archive.h"

#include <cmath>

namespace zentrope {

namespace {

std::string replacedEverywhere(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a `to` that contains `from` cannot loop
    // forever. An empty `from` returns the text unchanged; for example, "a/b a/b" with "a/b" → "x"
    // gives "x x".
    for (auto at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A reason as the client should read it: naming its document as the
// client named it, and never a path of the service's own.
std::string clientReason(const std::string& reason, const Upload& upload, const ConversionJob& job, const std::string& pdfName)
{
    // The upload path is replaced first, then the job's output path.
    return replacedEverywhere(replacedEverywhere(reason, upload.path, upload.name), job.output, pdfName);
}

// How long until the queue has room, roughly: what waits, shared out to
// the workers, at the mean time a document has taken.
int retryAfterSeconds(const ConversionQueue& queue, const ServiceMetrics& metrics, int workers)
{
    // Until some document has been timed, each waiting document counts as one second.
    const double mean = metrics.meanSeconds() > 0 ? metrics.meanSeconds() : 1.0;
    // For example, 7 waiting at a mean of 2.5 s over 3 workers gives 5.83, rounded up to 6. Fewer
    // than one worker counts as one.
    const double seconds = static_cast<double>(queue.waiting()) * mean / std::max(1, workers);
    // The wait is never below one second, even with an empty queue.
    return std::max(1, static_cast<int>(std::ceil(seconds)));
}

ConversionAnswer singleDocumentAnswer(const ConversionBatch& batch, const Upload& upload, const std::string& pdfName)
{
    // Only the first outcome and job are read; this is reached only for exactly one upload.
    const auto& status = batch.outcomes().front();
    if (!status.ok()) {
        auto answer = errorAnswer(http_status::unprocessableContent,
                                  clientReason(status.error().description, upload, batch.jobs().front(), pdfName));
        // The text goes in before the body's last character, the closing brace that errorAnswer
        // always ends with, giving {"error":…,"document":…}.
        answer.body.insert(answer.body.size() - 1, ",\"document\":" + jsonString(upload.name));
        answer.failedDocuments = 1;
        return answer;
    }
    return {http_status::ok, "application/pdf", pdfName, batch.jobs().front().output, "", 0, 0};
}

ConversionAnswer archiveAnswer(const ConversionBatch& batch, const std::vector<Upload>& uploads, const std::vector<std::string>& pdfNames,
                               const RequestFolder& folder)
{
    std::string manifest;
    std::string failures;
    int failed = 0;
    // The archive is created before any outcome is read; if it cannot be created, the answer is
    // 500.
    auto archive = ZipArchive::create(folder.file("converted.zip"));
    if (!archive)
        return errorAnswer(http_status::internalError, archive.error().description);
    for (std::size_t index = 0; index < uploads.size(); ++index) {
        const auto& job = batch.jobs()[index];
        // The record's names and reason are then overwritten, so the manifest shows the client's
        // names and never a service path.
        auto record = manifestRecordOf(job, batch.outcomes()[index], batch.durations()[index], "");
        record.input = uploads[index].name;
        record.output = pdfNames[index];
        record.reason = clientReason(record.reason, uploads[index], job, pdfNames[index]);
        // Every document gets a manifest line, failed ones included.
        manifest += manifestLine(record) + "\n";
        if (!batch.outcomes()[index].ok()) {
            ++failed;
            // Entries after the first are preceded by a comma, which builds the JSON array of
            // failures.
            failures += std::string(failures.empty() ? "" : ",") + "{\"document\":" + jsonString(record.input)
                + ",\"error\":" + jsonString(record.reason) + "}";
            continue;
        }
        // The entry is named with the client's PDF name, and its content is the numbered output
        // file.
        if (auto added = archive.value()->addFile(pdfNames[index], job.output); !added)
            return errorAnswer(http_status::internalError, added.error().description);
    }
    // When every document fails, no archive is sent. With no uploads at all, 0 equals 0, so this
    // also answers with an empty document list.
    if (failed == static_cast<int>(uploads.size())) {
        ConversionAnswer answer{http_status::unprocessableContent,
                                "application/json",
                                "",
                                "",
                                "{\"error\":\"No document could be converted.\",\"documents\":[" + failures + "]}",
                                0,
                                failed};
        return answer;
    }
    // The manifest is added after every PDF, and only when at least one document converted.
    if (auto added = archive.value()->addText(manifestEntryName, manifest); !added)
        return errorAnswer(http_status::internalError, added.error().description);
    if (auto finished = archive.value()->finish(); !finished)
        return errorAnswer(http_status::internalError, finished.error().description);
    // A partial success is still 200, and the count of failures travels with it.
    return {http_status::ok, "application/zip", archiveDownloadName, folder.file("converted.zip"), "", 0, failed};
}

} // namespace

ConversionAnswer errorAnswer(int httpStatus, const std::string& reason)
{
    return {httpStatus, "application/json", "", "", "{\"error\":" + jsonString(reason) + "}", 0, 0};
}

ConversionAnswer answerConversions(ConversionQueue& queue, const ServiceMetrics& metrics, int workers, const RequestFolder& folder,
                                   const std::vector<Upload>& uploads, std::chrono::steady_clock::time_point deadline)
{
    // PDFs are named as the converter names them, in the order sent.
    OutputNames names;
    std::vector<std::string> pdfNames;
    std::vector<ConversionJob> jobs;
    for (std::size_t index = 0; index < uploads.size(); ++index) {
        pdfNames.push_back(names.claim(OutputFileName(uploads[index].name)));
        // Output files are numbered from 1 in upload order (1.pdf, 2.pdf, …) and do not depend on
        // the client's names.
        jobs.push_back({uploads[index].path, folder.file(std::to_string(index + 1) + ".pdf")});
    }
    auto batch = queue.submit(std::move(jobs));
    if (!batch) {
        const bool stopping = queue.stopped();
        auto answer = errorAnswer(http_status::serviceUnavailable,
                                  stopping ? "The service is stopping." : "The service has too many documents waiting; try again later.");
        // A stopping service gives its fixed wait; a full queue gives the estimate from the queue
        // and metrics.
        answer.retryAfterSeconds = stopping ? stoppingRetryAfterSeconds : retryAfterSeconds(queue, metrics, workers);
        return answer;
    }
    if (!batch->waitUntil(deadline)) {
        // The batch is cancelled before answering, so no worker keeps converting for a request
        // already answered.
        queue.cancel(batch);
        return errorAnswer(http_status::gatewayTimeout, "The documents were not all converted in the time a request may take.");
    }
    // This is checked before any outcome is read: documents that never started while the queue
    // stopped have no real outcome.
    if (batch->neverStarted() > 0 && queue.stopped()) {
        auto answer = errorAnswer(http_status::serviceUnavailable, "The service stopped before it could convert every document.");
        answer.retryAfterSeconds = stoppingRetryAfterSeconds;
        return answer;
    }
    // A single upload is answered with the PDF itself; any other count goes through the archive.
    if (uploads.size() == 1)
        return singleDocumentAnswer(*batch, uploads.front(), pdfNames.front());
    return archiveAnswer(*batch, uploads, pdfNames, folder);
}

} // namespace zentrope
