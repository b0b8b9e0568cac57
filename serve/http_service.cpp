// The HTTP side of zentrope-serve.
#include "serve/http_service.h"

#include "convert/manifest.h"
#include "serve/conversion_answer.h"
#include "serve/http_status.h"
#include "serve/request_folder.h"
#include "serve/uploads.h"
#include "serve/web_assets.h"
#include "core/build_settings.h"

#include <atomic>
#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

namespace zentrope {

namespace {

// Every answer carries these: the page runs only its own script and style,
// loads nothing from elsewhere and is never framed.
const httplib::Headers securityHeaders{
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; connect-src 'self'; form-action 'self'; "
     "base-uri 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
};

// The media type of every JSON answer, whether an error, a probe or a conversion's reasons.
constexpr const char* jsonType = "application/json";

void answerJson(httplib::Response& response, int httpStatus, const std::string& body)
{
    response.status = httpStatus;
    response.set_content(body, jsonType);
}

// Builds the body with errorAnswer, so refusals made here and those made by answerConversions
// share one JSON shape.
void answerError(httplib::Response& response, int httpStatus, const std::string& reason)
{
    answerJson(response, httpStatus, errorAnswer(httpStatus, reason).body);
}

// Compares in time that does not depend on where the texts first differ.
bool sameSecret(const std::string& given, const std::string& expected)
{
    // A length mismatch sets the result at the start, so unequal lengths never match. The loop
    // then runs over all of `given`, wrapping the index into `expected` so it stays in range; the
    // time depends on the length of `given` but not on the first differing byte.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i % std::max<std::size_t>(1, expected.size())]);
    return difference == 0;
}

// The attachment's name, for every browser: an ASCII fallback, and the
// UTF-8 name percent-encoded (RFC 6266, RFC 8187).
std::string contentDisposition(const std::string& name)
{
    std::string fallback;
    std::string encoded;
    const char* hex = "0123456789ABCDEF";
    // Each byte of the name is handled twice: once for the plain quoted fallback and once for the
    // percent-encoded UTF-8 form.
    for (unsigned char byte : name) {
        // Keeps printable ASCII except the quote and backslash, which would end or escape the
        // quoted name. For "ä 1.pdf", the two UTF-8 bytes of ä become "__" and the space stays,
        // giving "__ 1.pdf".
        fallback += byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' ? static_cast<char>(byte) : '_';
        // Letters, digits and . - _ ~ pass unchanged; every other byte becomes %XY in capital hex.
        // So "ä 1.pdf" becomes "%C3%A4%201.pdf".
        if (std::isalnum(byte) || byte == '.' || byte == '-' || byte == '_' || byte == '~') {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return "attachment; filename=\"" + fallback + "\"; filename*=UTF-8''" + encoded;
}

// A file of a request's folder being sent; the folder goes when the last
// copy of the response that sends it does.
// Its buffer is on the heap: each of the many connection threads would
// otherwise keep the pages it once touched on its stack.
struct SentFile {
    // Holding the folder here keeps the PDF or ZIP on disk until the last copy of this struct is
    // destroyed.
    std::shared_ptr<RequestFolder> folder;
    int descriptor = -1;
    // Holds one 64 KiB chunk at a time, so a large file is sent without being held whole in
    // memory.
    std::vector<char> buffer = std::vector<char>(65536);
    ~SentFile()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
};

void sendFile(httplib::Response& response, const ConversionAnswer& answer, std::unique_ptr<RequestFolder> folder)
{
    // Both provider lambdas capture this shared copy, so the descriptor and the folder last as
    // long as the response still needs them.
    auto sent = std::make_shared<SentFile>();
    sent->folder = std::move(folder);
    sent->descriptor = open(answer.filePath.c_str(), O_RDONLY | O_CLOEXEC);
    // Seeking to the end gives the file's size, which is announced as the content length; a failed
    // open also leads to -1.
    const auto size = sent->descriptor >= 0 ? lseek(sent->descriptor, 0, SEEK_END) : -1;
    // On this path `sent` is dropped at return, which closes nothing open and removes the
    // request's folder along with the unreadable file.
    if (size < 0)
        return answerError(response, http_status::internalError, "The converted file cannot be read.");
    response.status = answer.httpStatus;
    response.set_header("Content-Disposition", contentDisposition(answer.downloadName));
    // Only a partial success carries this header, so a client can tell from the headers alone that
    // some documents failed.
    if (answer.failedDocuments > 0)
        response.set_header("X-Zentrope-Failed-Documents", std::to_string(answer.failedDocuments));
    // The releaser lambda does nothing itself; its copy of `sent` only keeps the file open until
    // httplib has finished with the response.
    response.set_content_provider(
        static_cast<std::size_t>(size), answer.contentType,
        [sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // pread reads at the given offset and leaves the descriptor's position alone, so each
            // call depends only on the offset httplib passes. A single call sends at most one
            // buffer's worth.
            const auto got
                = pread(sent->descriptor, sent->buffer.data(), std::min(length, sent->buffer.size()), static_cast<off_t>(offset));
            // A read of zero or an error returns false, which ends the transfer instead of sending
            // fewer bytes than announced.
            return got > 0 && sink.write(sent->buffer.data(), static_cast<std::size_t>(got));
        },
        [sent](bool) {});
}

} // namespace

class HttpService::Routes {
public:
    Routes(const ServeOptions& options, std::optional<std::string> token, ConversionQueue& queue, ServiceMetrics& metrics,
           std::string stateFolder)
        : m_options(options), m_token(std::move(token)), m_queue(queue), m_metrics(metrics), m_stateFolder(std::move(stateFolder))
    {
        // These limits and handlers must be set before binding, since every route and refusal
        // below relies on them.
        m_server.set_default_headers(securityHeaders);
        m_server.set_payload_max_length(static_cast<std::size_t>(options.maxRequestBytes));
        m_server.set_read_timeout(60, 0);
        m_server.set_write_timeout(60, 0);
        // A thread per connection: one for every request that can hold a
        // document (converting or queued), and room beside them for probes,
        // uploads and refusals, so /healthz answers under a full queue.
        const auto connections = static_cast<std::size_t>(options.jobs + options.queueLength + 16);
        m_server.new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
        // When a client sends "Expect: 100-continue", a request refused on its headers gets its
        // 401 or 413 before any of the body is sent. Otherwise it gets 100 and goes on.
        m_server.set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
            return refusedBeforeTheBody(request, response) ? response.status : 100;
        });
        // Only a response with no body yet is filled in, so a JSON error already set by a route is
        // kept. A bare 404 becomes "Nothing is here.".
        m_server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty())
                answerError(response, response.status,
                            response.status == http_status::notFound ? "Nothing is here." : "The request cannot be answered.");
        });
        m_server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            answerError(response, http_status::internalError, "The request failed inside the service.");
        });
        // The page's own file is registered at "/" and not at its own path; every other asset
        // keeps its path.
        for (const auto& asset : webAssets()) {
            const std::string path = asset.path;
            m_server.Get(path == "/index.html" ? "/" : path, [&asset](const httplib::Request&, httplib::Response& response) {
                response.set_content(asset.contents.data(), asset.contents.size(), asset.contentType);
            });
        }
        // Browsers ask for an icon whatever the page says; it has none.
        m_server.Get("/favicon.ico",
                     [](const httplib::Request&, httplib::Response& response) { response.status = http_status::noContent; });
        // Readiness needs both this service's flag and the queue to be running, so a probe sees
        // 503 once either has begun stopping.
        m_server.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
            const bool ready = !m_stopping && !m_queue.stopped();
            answerJson(response, ready ? http_status::ok : http_status::serviceUnavailable,
                       ready ? "{\"status\":\"ready\"}" : "{\"status\":\"stopping\"}");
        });
        m_server.Get("/version", [](const httplib::Request&, httplib::Response& response) {
            answerJson(response, http_status::ok, "{\"name\":\"zentrope-serve\",\"version\":" + jsonString(build_settings::version) + "}");
        });
        // The metrics need the same token as the API. Without a token, anyone who reaches the
        // service may read them.
        m_server.Get("/metrics", [this](const httplib::Request& request, httplib::Response& response) {
            if (!authorised(request, response))
                return;
            response.set_content(m_metrics.exposition(m_queue.waiting(), m_queue.converting(), m_queue.instancesRunning()),
                                 "text/plain; version=0.0.4");
        });
        // The content-reader form lets convert read the body part by part into files, rather than
        // having httplib hold the whole body in memory first.
        m_server.Post("/api/convert",
                      [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
                          convert(request, response, reader);
                      });
    }

    // These members are public because HttpService's own methods reach them through m_routes.
    httplib::Server m_server;
    // This flag is atomic because beginStopping sets it on the stopping thread while connection
    // threads read it.
    std::atomic<bool> m_stopping = false;
    int m_port = 0;
    const ServeOptions& m_options;

private:
    // Without a token every request passes. With one, the whole Authorization header must equal
    // "Bearer " followed by the token.
    bool authorised(const httplib::Request& request, httplib::Response& response)
    {
        if (!m_token || sameSecret(request.get_header_value("Authorization"), "Bearer " + *m_token))
            return true;
        response.set_header("WWW-Authenticate", "Bearer realm=\"zentrope-serve\"");
        answerError(response, http_status::unauthorized, "This service needs its token: send \"Authorization: Bearer TOKEN\".");
        return false;
    }

    std::string requestTooLarge() const { return "A request may have at most " + std::to_string(m_options.maxRequestBytes) + " bytes."; }

    // What can be refused from the headers alone, before a byte of the body
    // is read: the token, and a body declared larger than a request may be.
    bool refusedBeforeTheBody(const httplib::Request& request, httplib::Response& response)
    {
        // Only the conversion route is checked here; the probes and the page are never refused on
        // these grounds.
        if (request.path != "/api/convert")
            return false;
        if (!authorised(request, response))
            return true;
        // Only the declared length is checked here; a body that is longer than declared is caught
        // later by the payload limit set in the constructor.
        const auto declared = request.get_header_value<std::uint64_t>("Content-Length");
        if (declared > static_cast<std::uint64_t>(m_options.maxRequestBytes)) {
            answerError(response, http_status::payloadTooLarge, requestTooLarge());
            return true;
        }
        return false;
    }

    void convert(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader)
    {
        // The deadline starts before the body is read, so the time spent uploading counts against
        // the request's seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_options.requestSeconds);
        // A body left unread would be taken for the next request on the
        // connection; httplib reads a multipart body only part by part.
        const auto drain = [&] {
            const auto dropped = [](const char*, std::size_t) { return true; };
            return request.is_multipart_form_data() ? reader([](const httplib::MultipartFormData&) { return true; }, dropped)
                                                    : reader(dropped);
        };
        // The same check runs again here because a client that sends no "Expect: 100-continue"
        // never reaches the earlier handler.
        if (refusedBeforeTheBody(request, response)) {
            drain();
            return;
        }
        if (!request.is_multipart_form_data()) {
            drain();
            return answerError(response, http_status::unsupportedMediaType, "Send the documents as multipart/form-data.");
        }
        // The request is refused before a folder is made or any upload is stored, so a stopping
        // service takes on no new work.
        if (m_stopping || m_queue.stopped()) {
            drain();
            response.set_header("Retry-After", std::to_string(stoppingRetryAfterSeconds));
            return answerError(response, http_status::serviceUnavailable, "The service is stopping.");
        }
        // Each request gets its own folder, and everything in it goes when `folder` does, on any
        // early return below.
        auto folder = RequestFolder::create(m_stateFolder);
        if (!folder) {
            drain();
            return answerError(response, http_status::internalError, folder.error().description);
        }
        UploadReceiver receiver(*folder.value(), {m_options.maxFileBytes, m_options.maxFiles});
        const bool whole = reader(
            [&](const httplib::MultipartFormData& part) {
                // A part that carries a file name is a document, and its data goes to a file; any
                // other part's data is treated as a plain field.
                receiver.beginPart(part.filename, !part.filename.empty());
                return true;
            },
            [&](const char* data, std::size_t size) {
                receiver.receive(data, size);
                return true;
            });
        if (!whole) {
            // A 413 already on the response is read as the body having passed the size limit. Any
            // other broken read is answered as a malformed body.
            const bool tooLarge = response.status == http_status::payloadTooLarge;
            return answerError(response, tooLarge ? http_status::payloadTooLarge : http_status::badRequest,
                               tooLarge ? requestTooLarge() : "The request's body is not whole multipart/form-data.");
        }
        auto uploads = receiver.finish();
        // The receiver's refusal carries its HTTP status as the error's number, so it goes out
        // unchanged.
        if (!uploads)
            return answerError(response, uploads.error().number, uploads.error().description);
        // This call blocks this connection's thread until the documents are converted, refused or
        // past the deadline.
        const auto answer = answerConversions(m_queue, m_metrics, m_options.jobs, *folder.value(), uploads.value(), deadline);
        if (answer.retryAfterSeconds > 0)
            response.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
        // An answer with no file, such as a failure or a timeout, is sent as its JSON body, and
        // the folder is removed on return.
        if (answer.filePath.empty())
            return answerJson(response, answer.httpStatus, answer.body);
        // Ownership of the folder passes to the response here, so the PDF or ZIP still exists
        // while it is streamed.
        sendFile(response, answer, std::move(folder.value()));
    }

    std::optional<std::string> m_token;
    ConversionQueue& m_queue;
    ServiceMetrics& m_metrics;
    std::string m_stateFolder;
};

HttpService::HttpService(const ServeOptions& options, std::optional<std::string> token, ConversionQueue& queue, ServiceMetrics& metrics,
                         std::string stateFolder)
    : m_routes(std::make_unique<Routes>(options, std::move(token), queue, metrics, std::move(stateFolder)))
{ }

HttpService::~HttpService() = default;

// A port of 0 lets the system choose the port; the port it chose is kept for port() to report.
Status HttpService::bind()
{
    const auto& options = m_routes->m_options;
    if (options.port == 0) {
        m_routes->m_port = m_routes->m_server.bind_to_any_port(options.address);
        if (m_routes->m_port > 0)
            return {};
    } else if (m_routes->m_server.bind_to_port(options.address, options.port)) {
        m_routes->m_port = options.port;
        return {};
    }
    return failure("Nothing can listen on " + options.address + ":" + std::to_string(options.port)
                   + ": the address is not this machine's, or the port is taken or needs more rights.");
}

int HttpService::port() const
{
    return m_routes->m_port;
}

Status HttpService::run()
{
    // listen_after_bind also returns false after stop(), so that is a failure only if
    // beginStopping did not come first.
    if (!m_routes->m_server.listen_after_bind() && !m_routes->m_stopping)
        return failure("The service stopped listening unexpectedly.");
    return {};
}

void HttpService::beginStopping()
{
    // Only sets the flag. The queue and the listener are stopped separately, so conversions
    // already running can still be answered.
    m_routes->m_stopping = true;
}

void HttpService::stop()
{
    m_routes->m_server.stop();
}

} // namespace zentrope
