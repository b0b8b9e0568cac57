// zentrope-read-document-probe PATH: reads a Publisher document with the PDF
// printer's reader and prints its page count, or the error's description.
// Tests run it as another user to see how the reader meets permissions.
#include "render/pdf_printer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrope-read-document-probe PATH\n");
        return 2;
    }
    const auto document = zentrope::render::readPublisherDocument(argv[1]);
    if (!document) {
        std::printf("%s\n", document.error().description.c_str());
        return 1;
    }
    std::printf("%zu pages\n", document.value().pageCount());
    return 0;
}
