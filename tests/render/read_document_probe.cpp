// zentrope-read-document-probe [--peak-memory] PATH: reads a Publisher
// document with the PDF printer's reader and prints its page count, or the
// error's description; with --peak-memory, then a line with the process's
// peak resident memory ("peak 12345 kB", VmHWM of /proc/self/status).
// Tests run it as another user to see how the reader meets permissions, and
// on huge inputs to see what reading them costs.
#include "render/joining/publisher_reader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void printPeakMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            std::printf("peak %s\n", line.substr(line.find_first_not_of(" \t", 6)).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const bool peakMemory = argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0;
    if (argc != 2 && !peakMemory) {
        std::fprintf(stderr, "usage: zentrope-read-document-probe [--peak-memory] PATH\n");
        return 2;
    }
    const auto document = zentrope::render::readPublisherDocument(argv[argc - 1]);
    if (!document)
        std::printf("%s\n", document.error().description.c_str());
    else
        std::printf("%zu pages\n", document.value().pageCount());
    if (peakMemory)
        printPeakMemory();
    return document ? 0 : 1;
}
