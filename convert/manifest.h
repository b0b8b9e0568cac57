// The manifest of a run: one JSON object per document, on a line of its own
// (JSON Lines), written as each document ends and flushed at once, so a
// worker killed mid-run leaves a valid prefix. Readers skip a line that is
// not a whole record, such as the cut-off last line of a killed worker.
//
// Paths are bytes; bytes that are not UTF-8 are written as the code points
// U+DC80..U+DCFF ("\udcXX"), the surrogate escape that Python's
// os.fsencode turns back into the same bytes, so every line is valid JSON.
#pragma once

#include "convert/conversion_worker.h"
#include "core/result.h"

#include <chrono>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentrope {

struct ManifestRecord {
    std::string input;
    std::string output;
    std::string status;             ///< "converted", "failed" or "skipped"
    std::string reason;             ///< why it failed; empty otherwise
    std::optional<long long> pages; ///< pages of the PDF, where known
    std::optional<long long> bytes; ///< size of the PDF, where written
    long long milliseconds = 0;
    std::string shard; ///< "K/N"
    bool operator==(const ManifestRecord&) const = default;
};

/// The record of a job that ended: its PDF's size and pages when it was
/// converted, the reason when it failed.
ManifestRecord manifestRecordOf(const ConversionJob& job, const Status& status, std::chrono::milliseconds took, const std::string& shard);

/// The text as a JSON string, quotes included; bytes that are not UTF-8
/// become "\udcXX".
std::string jsonString(const std::string& text);

/// One line of JSON, without its newline.
std::string manifestLine(const ManifestRecord& record);

/// The record of one line; none when the line is not a whole record.
std::optional<ManifestRecord> parseManifestLine(const std::string& line);

/// A line of a manifest that gives no record, and why.
struct LeftOutLine {
    std::size_t number = 0; ///< from 1
    std::string reason;
    bool operator==(const LeftOutLine&) const = default;
};

/// What a manifest holds: its complete records in order, and the lines left
/// out of them: lines that are not a whole record, and records that name no
/// PDF or no known status (a record like that must not count as converted).
struct ManifestContents {
    std::vector<ManifestRecord> records;
    std::vector<LeftOutLine> leftOut;
};

ManifestContents readManifest(std::istream& manifest);

/// The contents of a manifest file; nothing when it does not exist.
Result<ManifestContents> readManifestFile(const std::string& path);

/// Appends records to a manifest file, each line written whole and flushed
/// as it comes; safe to call from several threads.
class ManifestWriter {
public:
    /// Opens the file, emptied unless `append`, its folder made with its
    /// parents when missing (as the output folder is); a cut-off last line
    /// left by a killed run is ended first, so the next record starts a line.
    static Result<std::unique_ptr<ManifestWriter>> open(const std::string& path, bool append);
    ~ManifestWriter();

    Status write(const ManifestRecord& record);

private:
    ManifestWriter(std::string path, int descriptor) : m_path(std::move(path)), m_descriptor(descriptor) { }

    std::string m_path;
    int m_descriptor;
    std::mutex m_mutex;
};

/// The totals of a merged manifest, counted in documents.
struct ManifestTotals {
    long long documents = 0;
    long long converted = 0;
    long long failed = 0;
    long long skipped = 0;
};

/// The last record of each input over the manifests in order, sorted by input.
std::vector<ManifestRecord> mergeManifestRecords(const std::vector<std::vector<ManifestRecord>>& manifests);

ManifestTotals totalsOf(const std::vector<ManifestRecord>& records);

} // namespace zentrope
