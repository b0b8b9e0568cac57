// Opens one document in a new Publisher instance of the current user and
// prints the outcome: "opened", or the failure's description (exit status 1).
#include "platform/linux/stand_in_automation.h"
#include "platform/pdf_printer_contract.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    zentrope::StandInAutomation automation;
    auto app = automation.createObject(zentrope::publisherProgId);
    if (!app) {
        std::printf("%s\n", app.error().description.c_str());
        return 1;
    }
    auto opened = app.value()->open(argv[1], false, true, 1);
    std::printf("%s\n", opened ? "opened" : opened.error().description.c_str());
    return opened ? 0 : 1;
}
