// The command line of zentrope-serve.
#include "serve/serve_options.h"

#include "convert/command_line.h"
#include "core/build_settings.h"

#include <arpa/inet.h>
#include <fstream>

namespace zentrope {

std::string serveUsage()
{
    return "Usage: zentrope-serve [OPTION]...\n"
           "Convert Publisher documents to PDF files over HTTP: POST /api/convert with the\n"
           "documents as multipart/form-data; a page for browsers at /.\n"
           "\n"
           "      --listen=ADDR:PORT    listen there (default: 127.0.0.1:8080; [::1]:8080 for IPv6)\n"
           "  -j, --jobs=N              convert N documents at once (default: the number of cores)\n"
           "      --recycle-after=N     replace each Publisher instance after N documents (default: 300)\n"
           "      --max-memory=MB       let each Publisher instance take at most MB megabytes for its\n"
           "                            data; a document that needs more fails (default: the setting\n"
           "                            InstanceMemoryMegabytes, else 1024)\n"
           "      --document-timeout=S  stop a document that takes more than S seconds from its\n"
           "                            opening to its PDF (default: 120)\n"
           "      --max-file-size=BYTES   refuse a document larger than BYTES (K, M, G allowed;\n"
           "                            default: 64M) with 413\n"
           "      --max-request-size=BYTES  refuse a request larger than BYTES (default: 256M) with 413\n"
           "      --max-files=N         refuse a request of more than N documents (default: 32) with 413\n"
           "      --queue-length=N      let at most N documents wait for a worker (default: 32);\n"
           "                            a request that does not fit gets 503 with Retry-After\n"
           "      --request-timeout=S   answer 504 to a request whose documents are not all converted\n"
           "                            S seconds after it was received (default: 600)\n"
           "      --token-file=FILE     require \"Authorization: Bearer TOKEN\" on /api/ and /metrics,\n"
           "                            TOKEN being the first line of FILE (401 without it)\n"
           "  -h, --help                show this help and exit\n"
           "      --version             show the version and exit\n"
           "\n"
           "Uploads and PDFs live in a private folder only while their request is answered.\n"
           "SIGTERM or SIGINT stops taking requests, finishes the documents being converted,\n"
           "fails those still waiting, and ends.\n";
}

std::string serveVersion()
{
    return std::string("zentrope-serve ") + build_settings::version + "\n";
}

namespace {

Status applyListen(ServeOptions& options, const std::string& spelled, const std::string& value)
{
    // Splitting at the last colon lets an IPv6 address keep its own colons. "[::1]:8080" gives
    // "[::1]" and "8080", and ":8080" is refused because the address is empty.
    const auto colon = value.rfind(':');
    auto refuse
        = [&] { return failure("The value of " + spelled + " must be ADDRESS:PORT, such as 127.0.0.1:8080, not \"" + value + "\"."); };
    if (colon == std::string::npos || colon == 0)
        return refuse();
    auto address = value.substr(0, colon);
    if (address.starts_with("[") && address.ends_with("]"))
        address = address.substr(1, address.size() - 2);
    // The least allowed port is 0, which bind treats as a request for any free port; values above
    // 65535 are refused below.
    auto port = wholeNumber(spelled, value.substr(colon + 1), 0);
    if (address.empty() || !port || port.value() > 65535)
        return refuse();
    options.address = address;
    options.port = port.value();
    return {};
}

// A whole-number option of at least `least` stored in `field`.
template <typename Field> OptionRule<ServeOptions> numberRule(const char* shortName, const char* longName, Field field, int least)
{
    // The rule writes through a pointer to a member, so one template serves every integer field.
    // TRY returns the parse failure before anything is stored.
    return {shortName, longName, true, [field, least](ServeOptions& o, const std::string& spelled, const std::string& v) -> Status {
                o.*field = TRY(wholeNumber(spelled, v, least));
                return {};
            }};
}

OptionRule<ServeOptions> bytesRule(const char* longName, long long ServeOptions::*field)
{
    return {nullptr, longName, true, [field](ServeOptions& o, const std::string& spelled, const std::string& v) -> Status {
                // The least allowed value is 1 byte, so a size limit of zero is refused.
                o.*field = TRY(byteCount(spelled, v, 1));
                return {};
            }};
}

OptionRule<ServeOptions> switchRule(const char* shortName, const char* longName, bool ServeOptions::*field)
{
    // A switch takes no value and only sets its field; giving it twice has the same effect as
    // once.
    return {shortName, longName, false, [field](ServeOptions& o, const std::string&, const std::string&) -> Status {
                o.*field = true;
                return {};
            }};
}

const std::vector<OptionRule<ServeOptions>>& optionRules()
{
    // The table is built once, on first use, and shared by every later parse.
    static const std::vector<OptionRule<ServeOptions>> rules{
        {nullptr, "--listen", true, applyListen},
        numberRule("-j", "--jobs", &ServeOptions::jobs, 1),
        numberRule(nullptr, "--recycle-after", &ServeOptions::recycleAfter, 1),
        numberRule(nullptr, "--max-memory", &ServeOptions::maxMemoryMegabytes, 1),
        numberRule(nullptr, "--document-timeout", &ServeOptions::documentSeconds, 1),
        bytesRule("--max-file-size", &ServeOptions::maxFileBytes),
        bytesRule("--max-request-size", &ServeOptions::maxRequestBytes),
        numberRule(nullptr, "--max-files", &ServeOptions::maxFiles, 1),
        numberRule(nullptr, "--queue-length", &ServeOptions::queueLength, 1),
        numberRule(nullptr, "--request-timeout", &ServeOptions::requestSeconds, 1),
        {nullptr, "--token-file", true,
         [](ServeOptions& o, const std::string& spelled, const std::string& v) -> Status {
             if (v.empty())
                 return failure("The file of " + spelled + " must not be empty.");
             o.tokenFile = v;
             return {};
         }},
        switchRule("-h", "--help", &ServeOptions::help),
        switchRule(nullptr, "--version", &ServeOptions::version),
    };
    return rules;
}

} // namespace

Result<ServeOptions> parseServeOptions(const std::vector<std::string>& arguments, int defaultJobs)
{
    ServeOptions options;
    // A default of zero or less, as when the core count is unknown, becomes one job.
    options.jobs = defaultJobs > 0 ? defaultJobs : 1;
    std::string stray;
    TRY_STATUS(applyArguments(optionRules(), arguments, options, [&](const std::string& argument) {
        // Only the first stray argument is kept for the message; an empty one is shown as "" so it
        // is visible.
        if (stray.empty())
            stray = argument.empty() ? "\"\"" : argument;
    }));
    // Help and version are answered before the other checks, so they work even alongside stray
    // arguments or conflicting limits.
    if (options.help || options.version)
        return options;
    if (!stray.empty())
        return failure("zentrope-serve takes no documents on its command line, but was given " + stray + ".");
    // A request's documents are queued together, so with --max-files 40 and --queue-length 32 a
    // full request could never fit. Such a setting is refused at start.
    if (options.maxFiles > options.queueLength)
        return failure("The value of --max-files (" + std::to_string(options.maxFiles) + ") must not pass that of --queue-length ("
                       + std::to_string(options.queueLength) + "): such a request could never be queued.");
    return options;
}

bool isLoopbackAddress(const std::string& address)
{
    // The name "localhost" is taken at its word; any other name that is not a literal address
    // counts as reachable from elsewhere.
    if (address == "localhost")
        return true;
    in_addr version4{};
    if (inet_pton(AF_INET, address.c_str(), &version4) == 1)
        return (ntohl(version4.s_addr) >> 24) == 127;
    in6_addr version6{};
    return inet_pton(AF_INET6, address.c_str(), &version6) == 1 && IN6_IS_ADDR_LOOPBACK(&version6);
}

Result<std::string> readToken(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line))
        return failure("The token file \"" + path + "\" cannot be read.");
    // Spaces, tabs and carriage returns are trimmed from both ends, so a file written as "  abc\r"
    // gives the token "abc".
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    // A first line that is empty or holds only blanks is refused; later lines are never read.
    if (first == std::string::npos)
        return failure("The token file \"" + path + "\" holds no token on its first line.");
    return line.substr(first, last - first + 1);
}

} // namespace zentrope
