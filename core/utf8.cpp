// UTF-8 as this system checks it.
#include "core/utf8.h"

namespace zentrope {

// `at` must be inside `text`. Lead bytes 0xC0, 0xC1 and 0xF5 and above give 0. For example, C3 A9
// gives 2.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = byte < 0x80   ? 1
        : byte >= 0xC2 && byte <= 0xDF ? 2
        : byte >= 0xE0 && byte <= 0xEF ? 3
        : byte >= 0xF0 && byte <= 0xF4 ? 4
                                       : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    // Only the second byte can make a sequence overlong, a surrogate or too large. For example, ED
    // A0 80 is refused.
    const auto second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second > 0x9F) || (byte == 0xF0 && second < 0x90)
        || (byte == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace zentrope
