// The documents of one request, written into its folder as their parts of
// the multipart body arrive. Each is stored under a number of ours: the
// name the client gave is kept only to name the PDF, never as a path. A
// file too large, one too many, or one that is not a compound file (every
// Publisher document is one) refuses the request before any stand-in sees it.
#pragma once

#include "core/result.h"
#include "serve/request_folder.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentrope {

/// The name a client gave a file, fit to show and to name a PDF after: its
/// last component after '/' or '\', without control characters, with each
/// byte that is not UTF-8 replaced by U+FFFD; "document" when nothing (or
/// only "." or "..") is left.
std::string clientDocumentName(const std::string& clientFileName);

/// Whether the bytes begin with a compound file's signature.
bool startsAsCompoundFile(std::string_view firstBytes);

struct Upload {
    std::string name; ///< as clientDocumentName gives it
    std::string path; ///< the stored copy in the request's folder
};

struct UploadLimits {
    long long maxFileBytes = 0;
    int maxFiles = 0;
};

class UploadReceiver {
public:
    UploadReceiver(const RequestFolder& folder, UploadLimits limits);
    ~UploadReceiver();
    UploadReceiver(const UploadReceiver&) = delete;
    UploadReceiver& operator=(const UploadReceiver&) = delete;

    /// A part begins; one without a file name is a form field, read and dropped.
    void beginPart(const std::string& clientFileName, bool isFile);

    /// Bytes of the current part. Once the request is refused the rest of
    /// the body is read and dropped, so the client gets to read the answer.
    void receive(const char* data, std::size_t size);

    /// The documents received, in order, or why the request is refused; the
    /// error's number is the HTTP status (413, 415, 400 or 500).
    Result<std::vector<Upload>> finish();

private:
    void endPart();
    void refuse(int httpStatus, std::string reason);

    const RequestFolder& m_folder;
    UploadLimits m_limits;
    std::vector<Upload> m_uploads;
    int m_descriptor = -1; // the file of the current part, if it is a file
    long long m_partBytes = 0;
    std::string m_firstBytes;
    bool m_refused = false;
    Error m_refusal;
};

} // namespace zentrope
