// Flate (zlib) compression of a PDF stream's bytes with libdeflate: several
// times faster than zlib at the same ratio, which counts for the pictures'
// samples that make up most of a PDF's bytes.
#pragma once

#include <string>
#include <string_view>

namespace zentrope::render {

/// bytes in the zlib format that a PDF's /FlateDecode filter reads.
std::string deflated(std::string_view bytes);

} // namespace zentrope::render
