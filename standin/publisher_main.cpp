// zentrope-publisher: the Publisher stand-in. One process is one
// "Publisher.Application" instance: started by the automation layer with its
// channel on a descriptor, listed in the running-object table while alive,
// and painting on Qt's offscreen platform, so no display server is needed.
#include "platform/linux/automation_protocol.h"
#include "platform/linux/file_registry.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/running_object_table.h"
#include "platform/linux/runtime_folder.h"
#include "platform/pdf_printer_contract.h"
#include "standin/instance_server.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <malloc.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentrope;

// Each document's pictures are decoded into buffers of megabytes. By default
// every such buffer is mapped afresh and handed back when freed, so the next
// document faults in every page again; kept in the heap, they are reused.
static void keepLargeBuffersForReuse()
{
    constexpr int largestReused = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, largestReused);
    mallopt(M_TRIM_THRESHOLD, 2 * largestReused);
    mallopt(M_TOP_PAD, largestReused / 2);
}

// The program that starts an instance holds its data to a ceiling. A
// document that needs more ends the instance at once with a status of its
// own, which the program tells as that document's reason; the instance is
// not trusted with the next document after an allocation failed.
[[noreturn]] static void endOutOfMemory()
{
    _exit(automation::outOfMemoryExitStatus);
}

static void endOnExhaustedMemory()
{
    std::set_new_handler(endOutOfMemory);
    // Qt's containers throw std::bad_alloc without calling operator new.
    std::set_terminate([] {
        try {
            if (auto exception = std::current_exception())
                std::rethrow_exception(exception);
        } catch (const std::bad_alloc&) {
            endOutOfMemory();
        } catch (...) { }
        std::abort();
    });
}

static Result<int> channelFromArguments(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--channel") != 0)
        return failure("zentrope-publisher is started by the program that drives it: zentrope-publisher --channel FD");
    const int channel = std::atoi(argv[2]);
    struct stat status { };
    if (channel < 3 || fstat(channel, &status) != 0 || !S_ISSOCK(status.st_mode))
        return failure(std::string("The channel descriptor ") + argv[2] + " is not a socket.");
    return channel;
}

// Paints without a display server. Where the session has no runtime folder
// (or names a missing one), Qt is given the instance's private one instead
// of making its own in /tmp.
static void selectOffscreenPlatform(const std::string& runtimeFolder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!sessionRuntimeFolderExists())
        qputenv("XDG_RUNTIME_DIR", runtimeFolder.c_str());
}

// Where the instance's own last words go once the libraries' are silenced.
static int ownErrorOutput = STDERR_FILENO;

// Qt's remarks and its image libraries' (libpng writes a line straight to
// the error output for each fault of a damaged picture, a hundred for one
// picture) name no document and change no outcome: a picture that cannot be
// decoded is already left out of its page. Our client's error output is for
// its own lines, so once the instance is listed they go to /dev/null; a fatal
// message of Qt's is still told, on the error output kept aside.
static void dropLibraryMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg)
        return;
    const auto line = "zentrope-publisher: " + message.toLocal8Bit() + "\n";
    (void)::write(ownErrorOutput, line.constData(), static_cast<std::size_t>(line.size()));
}

static void silenceLibraryMessages()
{
    qInstallMessageHandler(dropLibraryMessage);
    const int kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (kept >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) == STDERR_FILENO)
        ownErrorOutput = kept;
    if (nowhere >= 0)
        ::close(nowhere);
}

int main(int argc, char** argv)
{
    endOnExhaustedMemory();
    keepLargeBuffersForReuse();
    auto channel = channelFromArguments(argc, argv);
    if (!channel) {
        std::fprintf(stderr, "%s\n", channel.error().description.c_str());
        return 2;
    }
    auto folder = privateRuntimeFolder();
    auto listener = folder ? listenAsRunningObject(folder.value(), publisherProgId) : Result<int>(folder.error());
    if (!listener) {
        std::fprintf(stderr, "zentrope-publisher: %s\n", listener.error().description.c_str());
        return 1;
    }
    selectOffscreenPlatform(folder.value());
    silenceLibraryMessages();
    QGuiApplication application(argc, argv);

    PrinterList printers;
    FileRegistry registry;
    standin::PublisherInstance instance(printers, registry);
    standin::serveInstance(instance, channel.value(), listener.value(), publisherProgId);

    unlink(runningObjectEntryPath(folder.value(), publisherProgId, getpid()).c_str());
    return 0;
}
