// zentrope-publisher: the Publisher stand-in. One process is one
// "Publisher.Application" instance: started by the automation layer with its
// channel on a descriptor, listed in the running-object table while alive,
// and painting on Qt's offscreen platform, so no display server is needed.
#include "platform/linux/file_registry.h"
#include "platform/linux/printer_list.h"
#include "platform/linux/running_object_table.h"
#include "platform/linux/runtime_folder.h"
#include "platform/pdf_printer_contract.h"
#include "standin/instance_server.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentrope;

static Result<int> channelFromArguments(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--channel") != 0)
        return failure("zentrope-publisher is started by the program that drives it: zentrope-publisher --channel FD");
    const int channel = std::atoi(argv[2]);
    struct stat status {};
    if (channel < 3 || fstat(channel, &status) != 0 || !S_ISSOCK(status.st_mode))
        return failure(std::string("The channel descriptor ") + argv[2] + " is not a socket.");
    return channel;
}

// Paints without a display server. Where the session has no runtime folder,
// Qt is given the instance's private one instead of making its own in /tmp.
static void selectOffscreenPlatform(const std::string& runtimeFolder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeFolder.c_str());
}

int main(int argc, char** argv)
{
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
    // Pictures in old documents often carry profiles libpng complains of;
    // the page is still right, and the error output the stand-in shares with
    // the program driving it is for that program's own lines about documents.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio=false"));
    QGuiApplication application(argc, argv);

    PrinterList printers;
    FileRegistry registry;
    standin::PublisherInstance instance(printers, registry);
    standin::serveInstance(instance, channel.value(), listener.value(), publisherProgId);

    unlink(runningObjectEntryPath(folder.value(), publisherProgId, getpid()).c_str());
    return 0;
}
