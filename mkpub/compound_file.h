// Writing an OLE compound file (the container of a .pub file) with libgsf,
// atomically: the file appears under its name only once it is complete.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrope::mkpub {

/// One stream of the container; the path separates storages with '/'
/// (for example "Quill/QuillSub/CONTENTS").
struct StreamData {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

/// Writes the streams to a temporary file beside `path`, keeps only its
/// first `keepBytes` bytes when given (for deliberately damaged files), and
/// renames it to `path`.
Status writeCompoundFile(const std::vector<StreamData>& streams, const std::string& path,
                         std::optional<std::uintmax_t> keepBytes = std::nullopt);

} // namespace zentrope::mkpub
