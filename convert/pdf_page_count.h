// The number of pages of a PDF the printer wrote, for the manifest.
#pragma once

#include <optional>
#include <string>

namespace zentrope {

/// The /Count of the last page tree root in the file; none when the file
/// cannot be read or holds none.
std::optional<long long> pdfPageCount(const std::string& path);

} // namespace zentrope
