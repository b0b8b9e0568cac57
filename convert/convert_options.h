// The command line of zentrope-convert: what to convert, where to, how many
// documents at once, which part of the list this worker takes, and what it
// records.
#pragma once

#include "core/result.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrope {

/// The part of the sorted document list a worker converts: the `index`-th
/// (0-based) of `count`.
struct Shard {
    int index = 0;
    int count = 1;
    bool operator==(const Shard&) const = default;
};

struct ConvertOptions {
    std::vector<std::string> inputs;   ///< documents and folders, in the order given (manifests with --merge-manifests)
    std::string outputFolder = ".";    ///< -o DIR, created with its parents
    int jobs = 1;                      ///< -j N: documents converted at once
    std::string extension = "pub";     ///< -e EXT: what a folder search takes
    bool help = false;                 ///< --help
    bool version = false;              ///< --version
    bool keepTree = false;             ///< --keep-tree: PDFs at their paths below the folder argument
    std::optional<Shard> shard;        ///< --shard K/N
    bool shardFromEnvironment = false; ///< --shard auto
    int shards = 0;                    ///< --shards N: the count beside JOB_COMPLETION_INDEX
    std::string filesFrom;             ///< --files-from LIST: more inputs, one a line
    bool nulSeparated = false;         ///< -0: the list's paths end in NUL, not newline
    std::string manifest;              ///< --manifest FILE: one JSON line per document
    bool resume = false;               ///< --resume: skip documents converted already
    std::string mergedManifest;        ///< --merge-manifests OUT: join the input manifests into OUT
    int recycleAfter = 300;            ///< --recycle-after N: documents per stand-in instance
    int maxMemoryMegabytes = 0;        ///< --max-memory MB: each stand-in's memory ceiling; 0: the setting's
    int timeLimitSeconds = 0;          ///< --time-limit S: one document's time; 0: the setting's
    bool operator==(const ConvertOptions&) const = default;
};

/// Reads the arguments; `defaultJobs` is the number of processor cores.
/// Options take their value attached or apart: -j1, -j 1, --jobs=1, --jobs 1.
Result<ConvertOptions> parseConvertOptions(const std::vector<std::string>& arguments, int defaultJobs);

/// Reads "K/N" with 0 <= K < N.
Result<Shard> parseShard(const std::string& text);

/// The --help text.
std::string convertUsage();

/// The --version text.
std::string convertVersion();

} // namespace zentrope
