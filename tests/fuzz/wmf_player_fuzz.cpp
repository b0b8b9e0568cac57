// The WMF player under libFuzzer.
#include "tests/fuzz/fuzz_entries.h"

// Qt is started once, before the first input, because the player draws WMF text through Qt's
// offscreen platform.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zentrope::fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zentrope::fuzz::playMetafile(data, size);
    return 0;
}
