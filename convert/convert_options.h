// The command line of zentrope-convert: what to convert, where to, and how
// many documents at once.
#pragma once

#include "core/result.h"

#include <string>
#include <vector>

namespace zentrope {

struct ConvertOptions {
    std::vector<std::string> inputs; ///< documents and folders, in the order given
    std::string outputFolder = ".";  ///< -o DIR
    int jobs = 1;                    ///< -j N: documents converted at once
    std::string extension = "pub";   ///< -e EXT: what a folder search takes
    bool help = false;               ///< --help
};

/// Reads the arguments; `defaultJobs` is the number of processor cores.
Result<ConvertOptions> parseConvertOptions(const std::vector<std::string>& arguments, int defaultJobs);

/// The --help text.
std::string convertUsage();

} // namespace zentrope
