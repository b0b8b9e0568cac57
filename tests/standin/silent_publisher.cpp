// A stand-in for tests that greets like Publisher, lists itself in the
// running-object table, and then never answers a call.
#include "platform/linux/message_channel.h"
#include "platform/linux/automation_protocol.h"
#include "platform/linux/running_object_table.h"
#include "platform/linux/runtime_folder.h"
#include "platform/pdf_printer_contract.h"

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int channel = std::atoi(argv[2]);
    auto folder = zentrope::privateRuntimeFolder();
    if (!folder || !zentrope::listenAsRunningObject(folder.value(), zentrope::publisherProgId))
        return 1;
    if (!zentrope::sendMessage(channel, {zentrope::automation::okAnswer, zentrope::publisherProgId}))
        return 1;
    for (;;)
        pause();
}
