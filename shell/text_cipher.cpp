// The sample list's cipher.
#include "shell/text_cipher.h"

namespace zentrope {

static bool startsCharacter(unsigned char byte)
{
    // ASCII bytes and UTF-8 lead bytes do not have the bit pattern 10 in their top two bits, so
    // this is false only for continuation bytes, giving one yield per character.
    return (byte & 0xC0) != 0x80;
}

std::string ScrambleText(Clock& clock, const std::string& text, const std::string& key)
{
    std::string result;
    result.reserve(text.size());
    std::size_t k = 0;
    for (unsigned char c : text) {
        if (startsCharacter(c))
            clock.yield();
        const int f = static_cast<unsigned char>(key[k]);
        k = (k + 1) % key.size();
        int s = c + f;
        // Wrapping by 255, not 256, keeps every result between 1 and 255; for example 200 + 108 =
        // 308 becomes 53.
        if (s > 255)
            s -= 255;
        result += static_cast<char>(s);
    }
    return result;
}

std::string UnscrambleText(Clock& clock, const std::string& text, const std::string& key)
{
    std::string result;
    result.reserve(text.size());
    std::size_t k = 0;
    for (unsigned char d : text) {
        const int e = static_cast<unsigned char>(key[k]);
        int s = d - e;
        // This undoes the wrap in ScrambleText: 53 - 108 = -55 gains 255 and gives back 200.
        if (s <= 0)
            s += 255;
        if (startsCharacter(static_cast<unsigned char>(s)))
            clock.yield();
        result += static_cast<char>(s);
        k = (k + 1) % key.size();
    }
    return result;
}

} // namespace zentrope
