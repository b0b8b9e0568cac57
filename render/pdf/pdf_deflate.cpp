#include "render/pdf/pdf_deflate.h"

#include <libdeflate.h>

#include <memory>

namespace zentrope::render {
namespace {

// libdeflate's level 6: its default, within a few percent of its best ratio
// at a fraction of the time.
constexpr int compressionLevel = 6;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

libdeflate_compressor* compressor()
{
    // One per thread: allocating one costs more than compressing a small stream.
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> made(libdeflate_alloc_compressor(compressionLevel));
    return made.get();
}

} // namespace

std::string deflated(std::string_view bytes)
{
    libdeflate_compressor* zlib = compressor();
    std::string out(libdeflate_zlib_compress_bound(zlib, bytes.size()), '\0');
    const std::size_t size = libdeflate_zlib_compress(zlib, bytes.data(), bytes.size(), out.data(), out.size());
    out.resize(size);
    return out;
}

} // namespace zentrope::render
