#include "render/pdf/pdf_deflate.h"

#include <libdeflate.h>

#include <memory>

namespace zentrope::render {
namespace {

// libdeflate's level 4: on our corpus's pictures 7% faster than its default
// (6) for 2% more bytes.
constexpr int compressionLevel = 4;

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
    // Left uninitialised: the bound is about the size of the input, and
    // clearing it would cost a pass over it.
    const std::size_t bound = libdeflate_zlib_compress_bound(zlib, bytes.size());
    const std::unique_ptr<char[]> out(new char[bound]);
    const std::size_t size = libdeflate_zlib_compress(zlib, bytes.data(), bytes.size(), out.get(), bound);
    return std::string(out.get(), size);
}

} // namespace zentrope::render
