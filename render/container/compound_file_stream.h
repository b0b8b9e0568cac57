// The stream libmspub reads a Publisher document through: the compound file
// read on demand with libgsf (a file of any size costs only its header,
// allocation table and directory in memory), with the two property-set
// streams withheld. libmspub's property reader fails on sound documents
// (it reuses one stream's offset table on the other, reads past its end and
// gives up on the whole document), so it must never see them; we read the
// properties ourselves (readers/summary_information.h).
#pragma once

#include "core/result.h"

#include <librevenge-stream/librevenge-stream.h>

#include <memory>
#include <string>
#include <vector>

// libgsf's stream type, kept out of this header's includes.
typedef struct _GsfInput GsfInput;

namespace zentrope::render {

/// A librevenge stream over a compound file, or over one of its streams.
/// Reading the file itself gives its raw bytes; its streams are reached by
/// path ("Quill/QuillSub/CONTENTS"), except the property-set streams.
class CompoundFileStream final : public librevenge::RVNGInputStream {
public:
    /// Opens the regular file at `path` (never blocking on a FIFO put there
    /// since it was checked) and checks its compound-file header from the
    /// first bytes before reading any more. Fails naming the file and the
    /// reason; for a file that is not a compound file, or whose header or
    /// table of streams cannot be followed (a copy cut short), the error is
    /// `notCompoundFile`.
    static Result<std::unique_ptr<CompoundFileStream>> open(const std::string& path, const Error& notCompoundFile);

    ~CompoundFileStream() override;
    CompoundFileStream(const CompoundFileStream&) = delete;
    CompoundFileStream& operator=(const CompoundFileStream&) = delete;

    /// The whole bytes of a withheld property-set stream (pubformat's
    /// names), or of any other stream; empty when the file has none, or
    /// when it is larger than `limit` bytes.
    std::string streamBytes(const std::string& path, std::size_t limit) const;

    bool isStructured() override;
    unsigned subStreamCount() override;
    const char* subStreamName(unsigned id) override;
    bool existsSubStream(const char* name) override;
    librevenge::RVNGInputStream* getSubStreamByName(const char* name) override;
    librevenge::RVNGInputStream* getSubStreamById(unsigned id) override;
    const unsigned char* read(unsigned long numBytes, unsigned long& numBytesRead) override;
    int seek(long offset, librevenge::RVNG_SEEK_TYPE seekType) override;
    long tell() override;
    bool isEnd() override;

private:
    struct Source;
    CompoundFileStream(std::shared_ptr<Source> source, GsfInput* input, std::vector<std::string> streamPaths);

    // The open file and its directory, shared by the file's stream and the
    // streams reached through it.
    std::shared_ptr<Source> m_source;
    GsfInput* m_input;                      // this stream, owned
    std::vector<std::string> m_streamPaths; // empty for a stream inside the file
    long m_position = 0;
};

} // namespace zentrope::render
