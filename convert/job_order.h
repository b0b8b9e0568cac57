// The order in which the workers take the jobs: the largest documents first,
// so that no worker starts a long document when the others are nearly done.
#pragma once

#include "convert/conversion_worker.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentrope {

/// The size in bytes of the file at a path; none when it cannot be read.
using FileSizeOf = std::function<std::optional<std::uintmax_t>(const std::string&)>;

/// The jobs ordered by their source's size, largest first; jobs of equal
/// size keep their order, and those whose size is unknown go last.
std::vector<ConversionJob> largestFirst(std::vector<ConversionJob> jobs, const FileSizeOf& sizeOf);

/// The size of a file on this machine.
std::optional<std::uintmax_t> fileSizeOnDisk(const std::string& path);

} // namespace zentrope
