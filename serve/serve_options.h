// The command line of zentrope-serve: where it listens, how many documents
// it converts at once and with what limits, and who may use it.
#pragma once

#include "core/result.h"

#include <string>
#include <vector>

namespace zentrope {

struct ServeOptions {
    std::string address = "127.0.0.1"; ///< --listen ADDR:PORT
    int port = 8080;
    int jobs = 1;                            ///< -j N: documents converted at once
    int recycleAfter = 300;                  ///< --recycle-after N: documents per stand-in instance
    int maxMemoryMegabytes = 0;              ///< --max-memory MB: each stand-in's memory ceiling; 0: the setting's
    int documentSeconds = 120;               ///< --document-timeout S: one document, from its opening to its PDF
    long long maxFileBytes = 64LL << 20;     ///< --max-file-size: bytes of one uploaded document
    long long maxRequestBytes = 256LL << 20; ///< --max-request-size: bytes of one request's body
    int maxFiles = 32;                       ///< --max-files: documents in one request
    int queueLength = 32;                    ///< --queue-length: documents waiting for a worker
    int requestSeconds = 600;                ///< --request-timeout: a request's conversions, from upload to answer
    std::string tokenFile;                   ///< --token-file: requests must carry the token it holds
    bool help = false;
    bool version = false;
    bool operator==(const ServeOptions&) const = default;
};

/// Reads the arguments; `defaultJobs` is the number of processor cores.
Result<ServeOptions> parseServeOptions(const std::vector<std::string>& arguments, int defaultJobs);

/// Whether the address is reached only from this machine (127.0.0.0/8, ::1,
/// "localhost").
bool isLoopbackAddress(const std::string& address);

/// The token of a token file: its first line without surrounding spaces;
/// fails when the file cannot be read or the token is empty.
Result<std::string> readToken(const std::string& path);

std::string serveUsage();
std::string serveVersion();

} // namespace zentrope
