// Reading a program's command line.
#include "convert/command_line.h"

#include <charconv>
#include <limits>

namespace zentrope {

// The whole text has to be the number. For "12x", from_chars stops at 'x', so end falls short and
// the call fails. An empty text, a value out of int's range, or a value below least fails too;
// with least 1, "0" is refused.
Result<int> wholeNumber(const std::string& option, const std::string& text, int least)
{
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < least)
        return failure("The value of " + option + " must be a whole number of at least " + std::to_string(least) + ", not \"" + text
                       + "\".");
    return number;
}

Result<long long> byteCount(const std::string& option, const std::string& text, long long least)
{
    long long number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The suffix is whatever from_chars left unread. For "4M" the number is 4 and the suffix is
    // "M", so shift is 20 and the result is 4 << 20 = 4194304. For "4MB" the suffix is "MB", shift
    // is -1, and the call fails.
    const std::string suffix(end, text.data() + text.size());
    const int shift = suffix.empty() ? 0 : suffix == "K" ? 10 : suffix == "M" ? 20 : suffix == "G" ? 30 : -1;
    // Comparing with max >> shift keeps number << shift inside long long: with G, the number may
    // be at most max >> 30.
    if (text.empty() || error != std::errc() || shift < 0 || number < least || number > (std::numeric_limits<long long>::max() >> shift))
        return failure("The value of " + option + " must be a number of bytes of at least " + std::to_string(least)
                       + ", with K, M or G after it for kibibytes, mebibytes or gibibytes, not \"" + text + "\".");
    return number << shift;
}

} // namespace zentrope
