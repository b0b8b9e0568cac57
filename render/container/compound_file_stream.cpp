// CompoundFileStream: libgsf's stdio input over the file (it reads what is
// asked, where it is asked) and its OLE directory reader. The header is
// checked from the first 512 bytes before libgsf reads anything else, so a
// large file that is no compound file costs one small read.
#include "render/container/compound_file_stream.h"

#include "render/container/gsf_library.h"
#include "pubformat/byte_cursor.h"
#include "pubformat/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope::render {

// Holds the OLE directory reader behind a shared_ptr. The file's stream and every stream made by
// getSubStreamByName share it, so the directory stays alive while any of them does, and its
// reference is dropped only when the last one is destroyed.
struct CompoundFileStream::Source {
    GsfInfile* directory = nullptr;
    ~Source()
    {
        if (directory)
            g_object_unref(directory);
    }
};

namespace {

// The signature, the byte order mark and a sector size of 512 or 4096.
bool isCompoundFileHeader(const guint8* headerBytes)
{
    using namespace pubformat;
    // The cursor spans compoundHeaderSize bytes of the buffer libgsf returned. open passes a
    // buffer only after checking that the input holds at least that many bytes.
    ByteCursor header(std::span<const std::uint8_t>(headerBytes, compoundHeaderSize));
    const auto signature = header.readBytes(sizeof compoundFileSignature);
    if (!signature || !std::equal(signature->begin(), signature->end(), compoundFileSignature))
        return false;
    // readU16At yields an optional, and an empty one compares unequal to byteOrderMark, so a
    // header that cannot be read is rejected here as well.
    if (header.readU16At(byteOrderPosition) != byteOrderMark)
        return false;
    const auto shift = header.readU16At(sectorShiftPosition);
    return shift && isSectorShift(*shift);
}

// The two property-set streams are left out of the listing and refused by existsSubStream and
// getSubStreamByName. streamBytes still reaches them, because it skips this check.
bool isWithheld(const std::string& path)
{
    return path == pubformat::summaryInformationStream || path == pubformat::documentSummaryInformationStream;
}

// Every stream below `storage`, by its path from the root.
void collectStreamPaths(GsfInfile* storage, const std::string& prefix, std::vector<std::string>& paths)
{
    // A child counts as a storage when it is an infile reporting zero or more children; the walk
    // descends into it. Any other child is recorded as a stream unless it is withheld.
    const int count = gsf_infile_num_children(storage);
    for (int index = 0; index < count; ++index) {
        const char* name = gsf_infile_name_by_index(storage, index);
        if (!name)
            continue;
        // Names are joined with '/' from the root: storage "Quill", storage "QuillSub" and stream
        // "CONTENTS" give "Quill/QuillSub/CONTENTS", the form childAt splits again.
        const std::string path = prefix + name;
        GsfInput* child = gsf_infile_child_by_index(storage, index);
        if (!child)
            continue;
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0)
            collectStreamPaths(GSF_INFILE(child), path + "/", paths);
        else if (!isWithheld(path))
            paths.push_back(path);
        // The child's reference is released once it has been recorded or its subtree walked.
        g_object_unref(child);
    }
}

// The stream at a '/'-separated path, or null; the caller owns it.
GsfInput* childAt(GsfInfile* root, const std::string& path)
{
    // Takes its own reference on root, so each step can release `current` the same way without
    // dropping the directory that Source holds.
    GsfInput* current = GSF_INPUT(g_object_ref(root));
    std::size_t start = 0;
    while (current) {
        const std::size_t slash = path.find('/', start);
        // Each pass takes the text between `start` and the next slash. For
        // "Quill/QuillSub/CONTENTS" the passes are "Quill", "QuillSub", then "CONTENTS", where
        // npos ends the loop.
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A missing name, or a step through a plain stream, leaves null. That ends the loop, and
        // the function returns null.
        GsfInput* next = GSF_IS_INFILE(current) ? gsf_infile_child_by_name(GSF_INFILE(current), name.c_str()) : nullptr;
        g_object_unref(current);
        current = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // A storage is no stream.
    if (current && GSF_IS_INFILE(current) && gsf_infile_num_children(GSF_INFILE(current)) >= 0) {
        g_object_unref(current);
        return nullptr;
    }
    return current;
}

} // namespace

// Each failure releases everything acquired up to that point: the descriptor, then the FILE, then
// the input.
Result<std::unique_ptr<CompoundFileStream>> CompoundFileStream::open(const std::string& path, const Error& notCompoundFile)
{
    initialiseGsfOnce();
    const auto cannotOpen
        = [&](const std::string& reason, int number = 0) { return failure("\"" + path + "\" cannot be opened: " + reason, number); };
    // O_NONBLOCK guards against the file having been replaced by a FIFO since
    // it was checked; a regular file reads the same with it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // EACCES and EPERM are reported as PermissionDenied. Any other error carries strerror's
        // text and number 0.
        if (errno == EACCES || errno == EPERM)
            return cannotOpen("permission to read it is denied.", PermissionDenied);
        return cannotOpen(std::string(std::strerror(errno)) + ".");
    }
    // Only a regular file is read on demand: libgsf copies anything else
    // whole into memory.
    struct stat status { };
    // fstat runs on the opened descriptor, so it checks the file actually opened rather than
    // whatever the path names now.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return cannotOpen("it is not a regular file (a device, pipe or socket).", InvalidArgument);
    }
    // Once fdopen succeeds the FILE owns the descriptor. From here on, failures close it through
    // the FILE or the input, never through close().
    std::FILE* file = fdopen(descriptor, "rb");
    if (!file) {
        const std::string reason = std::strerror(errno);
        close(descriptor);
        return cannotOpen(reason + ".");
    }
    GError* error = nullptr;
    // From here the input owns the FILE: later failures release both by unreffing the input alone.
    GsfInput* input = gsf_input_stdio_new_FILE(path.c_str(), file, FALSE);
    if (!input) {
        std::fclose(file);
        return cannotOpen("it could not be read.");
    }
    // An empty file is reported as empty rather than as not a compound file.
    if (gsf_input_size(input) == 0) {
        g_object_unref(input);
        return cannotOpen("the file is empty.", InvalidArgument);
    }
    // A file shorter than the header is never read. It gets a null header and falls into the
    // not-a-compound-file error below.
    const guint8* header = gsf_input_size(input) >= gsf_off_t(pubformat::compoundHeaderSize)
        ? gsf_input_read(input, pubformat::compoundHeaderSize, nullptr)
        : nullptr;
    if (!header || !isCompoundFileHeader(header)) {
        g_object_unref(input);
        return notCompoundFile;
    }
    // The header read moved the input, so it is rewound before the directory reader parses it from
    // offset 0.
    gsf_input_seek(input, 0, G_SEEK_SET);
    GsfInfile* directory = gsf_infile_msole_new(input, &error);
    if (!directory) {
        if (error)
            g_error_free(error);
        g_object_unref(input);
        return notCompoundFile;
    }
    // The directory's reference passes to Source, whose destructor releases it.
    auto source = std::make_shared<Source>();
    source->directory = directory;
    std::vector<std::string> streamPaths;
    // Paths are collected only here. Streams reached through the file get an empty list, so their
    // isStructured is false.
    collectStreamPaths(directory, "", streamPaths);
    // The file's own stream keeps its own reference to the input; the
    // directory holds another.
    return std::unique_ptr<CompoundFileStream>(new CompoundFileStream(std::move(source), input, std::move(streamPaths)));
}

// Takes over one reference on `input`, which the destructor releases.
CompoundFileStream::CompoundFileStream(std::shared_ptr<Source> source, GsfInput* input, std::vector<std::string> streamPaths)
    : m_source(std::move(source)), m_input(input), m_streamPaths(std::move(streamPaths))
{ }

CompoundFileStream::~CompoundFileStream()
{
    g_object_unref(m_input);
}

// Resolves the path from the root and reads the stream in one call. A missing path, a storage, an
// empty stream, one over `limit`, or a failed read all give an empty string.
std::string CompoundFileStream::streamBytes(const std::string& path, std::size_t limit) const
{
    GsfInput* stream = childAt(m_source->directory, path);
    if (!stream)
        return {};
    std::string bytes;
    const gsf_off_t size = gsf_input_size(stream);
    // With limit 4096, a 5000-byte stream gives an empty string rather than its first 4096 bytes.
    if (size > 0 && std::size_t(size) <= limit) {
        bytes.resize(std::size_t(size));
        if (!gsf_input_read(stream, std::size_t(size), reinterpret_cast<guint8*>(bytes.data())))
            bytes.clear();
    }
    g_object_unref(stream);
    return bytes;
}

bool CompoundFileStream::isStructured()
{
    return !m_streamPaths.empty();
}

unsigned CompoundFileStream::subStreamCount()
{
    return unsigned(m_streamPaths.size());
}

const char* CompoundFileStream::subStreamName(unsigned id)
{
    return id < m_streamPaths.size() ? m_streamPaths[id].c_str() : nullptr;
}

bool CompoundFileStream::existsSubStream(const char* name)
{
    // An empty path list marks a stream inside the file, which has no streams of its own. For the
    // file, names are resolved from the root.
    if (!name || m_streamPaths.empty() || isWithheld(name))
        return false;
    GsfInput* stream = childAt(m_source->directory, name);
    if (!stream)
        return false;
    g_object_unref(stream);
    return true;
}

librevenge::RVNGInputStream* CompoundFileStream::getSubStreamByName(const char* name)
{
    if (!name || m_streamPaths.empty() || isWithheld(name))
        return nullptr;
    GsfInput* stream = childAt(m_source->directory, name);
    if (!stream)
        return nullptr;
    // The new stream shares m_source, which keeps the directory alive, and owns the reference
    // childAt returned. The caller owns the returned object.
    return new CompoundFileStream(m_source, stream, {});
}

librevenge::RVNGInputStream* CompoundFileStream::getSubStreamById(unsigned id)
{
    // Ids index the listing built in open: id 0 is the first stream met in the directory walk.
    return id < m_streamPaths.size() ? getSubStreamByName(m_streamPaths[id].c_str()) : nullptr;
}

// Returns libgsf's buffer, which the next read of the same input reuses. The count is clamped to
// what remains: with size 100 and position 90, a request for 20 gives 10 bytes.
const unsigned char* CompoundFileStream::read(unsigned long numBytes, unsigned long& numBytesRead)
{
    numBytesRead = 0;
    const gsf_off_t size = gsf_input_size(m_input);
    // A request for zero bytes, or a position at or past the end, reads nothing and reports 0
    // bytes.
    if (numBytes == 0 || m_position >= size)
        return nullptr;
    const unsigned long available = static_cast<unsigned long>(size - m_position);
    const unsigned long count = numBytes < available ? numBytes : available;
    // The file's input is shared with the directory reader, which moves it.
    if (gsf_input_seek(m_input, m_position, G_SEEK_SET))
        return nullptr;
    const guint8* data = gsf_input_read(m_input, count, nullptr);
    if (!data)
        return nullptr;
    // The position advances only after a successful read, by the bytes actually returned.
    m_position += long(count);
    numBytesRead = count;
    return data;
}

// A negative target fails and leaves the position unchanged. A target past the end clamps to the
// size and reports -1: with size 100 and position 90, SEEK_CUR +30 aims at 120, stops at 100 and
// returns -1.
int CompoundFileStream::seek(long offset, librevenge::RVNG_SEEK_TYPE seekType)
{
    const long size = long(gsf_input_size(m_input));
    long target = offset;
    if (seekType == librevenge::RVNG_SEEK_CUR)
        target = m_position + offset;
    else if (seekType == librevenge::RVNG_SEEK_END)
        target = size + offset;
    if (target < 0)
        return -1;
    m_position = target > size ? size : target;
    return target > size ? -1 : 0;
}

long CompoundFileStream::tell()
{
    return m_position;
}

bool CompoundFileStream::isEnd()
{
    return m_position >= gsf_input_size(m_input);
}

} // namespace zentrope::render
