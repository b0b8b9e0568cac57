// A ZIP archive written entry by entry into a file: the PDFs of a request
// and its manifest. Entries are stored as they are (PDFs are compressed
// already), with UTF-8 names; an archive past the classic format's 4 GiB
// is refused rather than written wrong.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentrope {

class ZipArchive {
public:
    /// Creates the file; it must not exist.
    static Result<std::unique_ptr<ZipArchive>> create(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Adds the file at `source` as `name`.
    Status addFile(const std::string& name, const std::string& source);

    /// Adds `contents` as `name`.
    Status addText(const std::string& name, const std::string& contents);

    /// Writes the central directory and closes the file.
    Status finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };

    ZipArchive(std::string path, int descriptor) : m_path(std::move(path)), m_descriptor(descriptor) { }
    Status writeBytes(const void* data, std::size_t size);
    Status beginEntry(const std::string& name);
    Status endEntry(std::uint32_t crc, std::uint64_t size);

    std::string m_path;
    int m_descriptor;
    std::uint64_t m_written = 0;
    std::vector<Entry> m_entries;
};

} // namespace zentrope
