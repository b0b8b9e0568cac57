// How a request's documents become its answer: queued as one batch on the
// service's workers, then one PDF named after its document, a ZIP of the
// PDFs with the run's manifest, or the reasons as JSON. Nothing here knows
// HTTP beyond the status numbers.
#pragma once

#include "convert/conversion_queue.h"
#include "serve/request_folder.h"
#include "serve/service_metrics.h"
#include "serve/uploads.h"

#include <chrono>
#include <string>
#include <vector>

namespace zentrope {

struct ConversionAnswer {
    int httpStatus = 200;
    std::string contentType;   ///< "application/pdf", "application/zip" or "application/json"
    std::string downloadName;  ///< the name to save a PDF or ZIP under
    std::string filePath;      ///< the PDF or ZIP, in the request's folder
    std::string body;          ///< the JSON, when no file is sent
    int retryAfterSeconds = 0; ///< with 503
    int failedDocuments = 0;
};

/// The file name of the archive of several PDFs.
inline constexpr const char* archiveDownloadName = "converted.zip";

/// The name of the manifest inside the archive.
inline constexpr const char* manifestEntryName = "manifest.jsonl";

/// When to try again while the service stops: a replacement is usually
/// ready by then behind the same address.
inline constexpr int stoppingRetryAfterSeconds = 5;

/// A JSON answer {"error": reason} with the status.
ConversionAnswer errorAnswer(int httpStatus, const std::string& reason);

/// Converts the uploads (stored in `folder`) and answers: 200 with the PDF
/// of a single document or a ZIP of several (with the manifest naming each
/// failure); 422 when none could be converted; 503 when the queue has no
/// room or the service is stopping; 504 when `deadline` passes first.
ConversionAnswer answerConversions(ConversionQueue& queue, const ServiceMetrics& metrics, int workers, const RequestFolder& folder,
                                   const std::vector<Upload>& uploads, std::chrono::steady_clock::time_point deadline);

} // namespace zentrope
