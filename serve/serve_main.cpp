// zentrope-serve: converts Publisher documents to PDF files for clients
// over HTTP, with the same stand-ins and workers as zentrope-convert, in a
// private folder of its own that it removes when it ends.
#include "convert/conversion_queue.h"
#include "convert/private_run_state.h"
#include "convert/process_memory.h"
#include "convert/stand_in_worker.h"
#include "serve/http_service.h"
#include "serve/serve_options.h"
#include "serve/service_metrics.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zentrope;

namespace {

constexpr int stoppedCleanly = 0;
constexpr int failedToServe = 1;
constexpr int usageOrSetUpError = 2;

int fail(const std::string& description)
{
    std::cerr << "zentrope-serve: " << description << "\nTry 'zentrope-serve --help'.\n";
    return usageOrSetUpError;
}

// SIGTERM and SIGINT are told through a pipe to the thread that stops the
// service: a handler may do little more than write. Handlers (unlike
// ignored or blocked signals) are not handed on to the stand-ins.
int stopPipe[2] = {-1, -1};

void tellStop(int)
{
    const char byte = 's';
    const int saved = errno;
    [[maybe_unused]] auto written = write(stopPipe[1], &byte, 1);
    errno = saved;
}

// A client that goes away mid-answer makes a write fail with EPIPE rather
// than end the service.
void ignoreBrokenPipe(int)
{ }

Status catchSignals()
{
    if (pipe2(stopPipe, O_CLOEXEC) != 0)
        return failure(std::string("The service cannot watch for signals: ") + std::strerror(errno) + ".");
    struct sigaction action { };
    sigemptyset(&action.sa_mask);
    action.sa_handler = tellStop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = ignoreBrokenPipe;
    sigaction(SIGPIPE, &action, nullptr);
    return {};
}

void waitForStop()
{
    char byte = 0;
    while (read(stopPipe[0], &byte, 1) < 0 && errno == EINTR) { }
}

Result<std::string> requestsFolderIn(const std::string& stateFolder)
{
    const auto folder = stateFolder + "/requests";
    if (mkdir(folder.c_str(), 0700) != 0)
        return failure("The folder for requests \"" + folder + "\" cannot be made: " + std::strerror(errno) + ".");
    return folder;
}

void tellWhereItListens(const ServeOptions& options, int port, bool withToken)
{
    const bool bracketed = options.address.find(':') != std::string::npos;
    const auto host = bracketed ? "[" + options.address + "]" : options.address;
    std::cout << "zentrope-serve: listening on http://" << host << ":" << port << "/ with " << options.jobs
              << (options.jobs == 1 ? " worker" : " workers") << "\n";
    if (!isLoopbackAddress(options.address))
        std::cout << "zentrope-serve: " << options.address << " is reached from other machines: "
                  << (withToken ? "requests must carry the token" : "anyone who reaches it may convert (see --token-file)") << "\n";
    std::cout << std::flush;
}

} // namespace

int main(int argc, char** argv)
{
    auto parsed = parseServeOptions({argv + 1, argv + argc}, static_cast<int>(std::thread::hardware_concurrency()));
    if (!parsed)
        return fail(parsed.error().description);
    const auto& options = parsed.value();
    if (options.help || options.version) {
        std::cout << (options.help ? serveUsage() : serveVersion());
        return stoppedCleanly;
    }
    std::optional<std::string> token;
    if (!options.tokenFile.empty()) {
        auto read = readToken(options.tokenFile);
        if (!read)
            return fail(read.error().description);
        token = read.value();
    }
    if (auto caught = catchSignals(); !caught)
        return fail(caught.error().description);

    // The stand-ins run on state of the service's own, as the converter's do.
    auto state = PrivateRunState::create("zentrope-serve");
    if (!state)
        return fail(state.error().description);
    const auto requests = requestsFolderIn(state.value()->folder());
    if (!requests)
        return fail(requests.error().description);

    ServiceMetrics metrics;
    const long long memoryCeiling = instanceMemoryCeiling(options.maxMemoryMegabytes);
    const InstanceLimits limits{options.recycleAfter, memoryCeiling, residentBytesOf};
    const std::chrono::milliseconds timeLimit = std::chrono::seconds(options.documentSeconds);
    ConversionQueue queue(
        options.jobs, static_cast<std::size_t>(options.queueLength),
        [&] { return makeStandInWorker(limits, timeLimit, memoryCeiling); },
        [&](const ConversionJob&, const Status& status, std::chrono::milliseconds took) { metrics.documentEnded(status.ok(), took); });

    HttpService http(options, token, queue, metrics, requests.value());
    if (auto bound = http.bind(); !bound) {
        queue.stop();
        std::cerr << "zentrope-serve: " << bound.error().description << "\n";
        return usageOrSetUpError;
    }
    tellWhereItListens(options, http.port(), token.has_value());

    // Stopping: not ready at once, then the running documents finish and
    // get their answers, the waiting ones fail, and listening ends.
    std::thread stopper([&] {
        waitForStop();
        std::cout << "zentrope-serve: stopping\n" << std::flush;
        http.beginStopping();
        queue.stop();
        http.stop();
    });
    const auto served = http.run();
    if (!served) {
        tellStop(0);
        std::cerr << "zentrope-serve: " << served.error().description << "\n";
    }
    stopper.join();
    queue.stop();
    state.value().reset();
    std::cout << "zentrope-serve: stopped\n" << std::flush;
    return served ? stoppedCleanly : failedToServe;
}
