// The documents of one request.
#include "serve/uploads.h"

#include "core/utf8.h"
#include "pubformat/compound_file.h"
#include "serve/http_status.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zentrope {

std::string clientDocumentName(const std::string& clientFileName)
{
    // Both slash kinds count as separators, whatever the client's system: "C:\dir\report.pub" and
    // "dir/report.pub" both leave "report.pub".
    const auto separator = clientFileName.find_last_of("/\\");
    const auto last = separator == std::string::npos ? clientFileName : clientFileName.substr(separator + 1);
    std::string name;
    for (std::size_t at = 0; at < last.size();) {
        const auto byte = static_cast<unsigned char>(last[at]);
        // When the length is zero, the single byte at `at` becomes the replacement character and
        // the scan moves on by one byte, so it always advances.
        const auto length = utf8SequenceLength(last, at);
        if (length == 0) {
            name += "\xEF\xBF\xBD";
            ++at;
        } else {
            // Only the sequence's first byte is tested, which is enough for ASCII controls because
            // they are single bytes.
            if (byte >= 0x20 && byte != 0x7F)
                name.append(last, at, length);
            at += length;
        }
    }
    // A name made only of removed characters, or a last component of "." or "..", falls back to
    // "document".
    if (name.empty() || name == "." || name == "..")
        return "document";
    return name;
}

bool startsAsCompoundFile(std::string_view firstBytes)
{
    const std::string_view signature(reinterpret_cast<const char*>(pubformat::compoundFileSignature),
                                     sizeof pubformat::compoundFileSignature);
    // Fewer bytes than the signature never match, which endPart relies on for short files.
    return firstBytes.starts_with(signature);
}

UploadReceiver::UploadReceiver(const RequestFolder& folder, UploadLimits limits) : m_folder(folder), m_limits(limits)
{ }

UploadReceiver::~UploadReceiver()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

void UploadReceiver::refuse(int httpStatus, std::string reason)
{
    // Only the first reason is kept; later refusals are ignored.
    if (m_refused)
        return;
    m_refused = true;
    m_refusal = failure(std::move(reason), httpStatus);
    // Closing here stops the current copy; receive then finds no descriptor and drops the rest of
    // the body.
    if (m_descriptor >= 0)
        close(m_descriptor);
    m_descriptor = -1;
}

void UploadReceiver::beginPart(const std::string& clientFileName, bool isFile)
{
    // The previous part is closed and checked before a new one starts.
    endPart();
    if (m_refused || !isFile)
        return;
    // The count is checked before opening: with a limit of 32, the 33rd file part refuses the
    // request.
    if (static_cast<int>(m_uploads.size()) >= m_limits.maxFiles)
        return refuse(http_status::payloadTooLarge, "A request may hold at most " + std::to_string(m_limits.maxFiles) + " documents.");
    // Stored copies are numbered 1.pub, 2.pub and so on in arrival order. O_EXCL makes an existing
    // file an error instead of overwriting it, and mode 0600 leaves it readable and writable by
    // the owner alone.
    Upload upload{clientDocumentName(clientFileName), m_folder.file(std::to_string(m_uploads.size() + 1) + ".pub")};
    m_descriptor = open(upload.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        return refuse(http_status::internalError, "\"" + upload.name + "\" cannot be stored: " + std::strerror(errno) + ".");
    m_uploads.push_back(std::move(upload));
    m_partBytes = 0;
    m_firstBytes.clear();
}

void UploadReceiver::receive(const char* data, std::size_t size)
{
    // Form fields, and every part after a refusal, have no descriptor, so their bytes are read and
    // dropped here.
    if (m_refused || m_descriptor < 0)
        return;
    const auto& name = m_uploads.back().name;
    // The size is counted before writing, so a chunk that passes the limit is never written.
    m_partBytes += static_cast<long long>(size);
    if (m_partBytes > m_limits.maxFileBytes)
        return refuse(http_status::payloadTooLarge,
                      "\"" + name + "\" is larger than the " + std::to_string(m_limits.maxFileBytes) + " bytes a document may have.");
    // The signature may arrive spread over several chunks. Only the bytes still missing are
    // copied, and the test is made once the whole signature is held.
    if (m_firstBytes.size() < sizeof pubformat::compoundFileSignature) {
        m_firstBytes.append(data, std::min(size, sizeof pubformat::compoundFileSignature - m_firstBytes.size()));
        if (m_firstBytes.size() == sizeof pubformat::compoundFileSignature && !startsAsCompoundFile(m_firstBytes))
            return refuse(http_status::unsupportedMediaType, "\"" + name + "\" is not a Publisher document: it is not a compound file.");
    }
    while (size > 0) {
        const auto written = write(m_descriptor, data, size);
        // An interrupted write is retried; a write of zero bytes counts as a failure, so the loop
        // cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return refuse(http_status::internalError, "\"" + name + "\" cannot be stored: " + std::strerror(errno) + ".");
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void UploadReceiver::endPart()
{
    if (m_descriptor < 0)
        return;
    // The descriptor is forgotten whether or not close succeeds, so it is never closed twice.
    const bool closed = close(m_descriptor) == 0;
    m_descriptor = -1;
    if (!closed)
        return refuse(http_status::internalError, "\"" + m_uploads.back().name + "\" cannot be stored: " + std::strerror(errno) + ".");
    // A part shorter than the signature fails here, because receive tests only once the full
    // signature is collected; an empty file part is refused this way too.
    if (!startsAsCompoundFile(m_firstBytes))
        refuse(http_status::unsupportedMediaType,
               "\"" + m_uploads.back().name + "\" is not a Publisher document: it is not a compound file.");
}

Result<std::vector<Upload>> UploadReceiver::finish()
{
    // The last part is closed and checked here, since no later beginPart does it.
    endPart();
    // A refusal takes precedence over the check for an empty request.
    if (m_refused)
        return m_refusal;
    if (m_uploads.empty())
        return failure("The request holds no document: send each as a file part of multipart/form-data.", http_status::badRequest);
    return m_uploads;
}

} // namespace zentrope
