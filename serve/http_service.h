// The HTTP side of zentrope-serve: the routes, the token, the limits on
// bodies and the headers every answer carries, over cpp-httplib. The
// conversions themselves are the queue's; this only receives and answers.
#pragma once

#include "convert/conversion_queue.h"
#include "core/result.h"
#include "serve/serve_options.h"
#include "serve/service_metrics.h"

#include <memory>
#include <optional>
#include <string>

namespace zentrope {

class HttpService {
public:
    /// `stateFolder` is the service's private folder, where each request
    /// gets a folder of its own; `token`, when given, is required on the API.
    HttpService(const ServeOptions& options, std::optional<std::string> token, ConversionQueue& queue, ServiceMetrics& metrics,
                std::string stateFolder);
    ~HttpService();

    /// Binds the listening socket.
    Status bind();

    /// The port listened on (the one bound when --listen gave 0).
    int port() const;

    /// Answers requests until stop() is called; every request taken has
    /// been answered when it returns.
    Status run();

    /// Reports not ready and refuses conversions from now on; the requests
    /// already converting get their answers.
    void beginStopping();

    /// Stops listening; safe from another thread.
    void stop();

private:
    class Routes;
    std::unique_ptr<Routes> m_routes;
};

} // namespace zentrope
