// The PNG decoder under libFuzzer.
#include "tests/fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zentrope::fuzz::decodePngPicture(data, size);
    return 0;
}
