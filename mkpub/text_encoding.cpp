// A small UTF-8 decoder, so that the writer needs no text library.
#include "mkpub/text_encoding.h"

namespace zentrope::mkpub {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes the code point starting at `position` and advances past it.
char32_t decodeCodePoint(std::string_view text, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80)
        return lead;
    // Lead bytes 0xC0–0xDF take 1 continuation byte, 0xE0–0xEF take 2 and 0xF0–0xF4 take 3. A
    // stray continuation byte (0x80–0xBF) gives -1 and becomes U+FFFD.
    int continuationCount = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (continuationCount < 0 || lead > 0xF4)
        return replacementCharacter;
    // Keeps the lead's payload bits: 0x1F for one continuation, 0x0F for two, 0x07 for three.
    char32_t codePoint = lead & (0x3F >> continuationCount);
    for (int index = 0; index < continuationCount; ++index) {
        // A bad or missing continuation byte is not consumed, so the next call decodes it afresh.
        if (position >= text.size() || (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80)
            return replacementCharacter;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[position++]) & 0x3F);
    }
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return replacementCharacter;
    return codePoint;
}

} // namespace

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string result;
    // No code point needs more UTF-16 units than UTF-8 bytes, so this is enough for the whole
    // result.
    result.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        char32_t codePoint = decodeCodePoint(utf8, position);
        if (codePoint < 0x10000) {
            result.push_back(static_cast<char16_t>(codePoint));
        } else {
            // For example, U+1F600 becomes 0xF600, which splits into 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
    }
    return result;
}

std::vector<std::uint8_t> nulTerminatedUtf16(const std::u16string& text)
{
    std::vector<std::uint8_t> data;
    // The terminator is appended and each unit is written low byte first, so "AB" gives 41 00 42
    // 00 00 00.
    for (const char16_t unit : text + u'\0') {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return data;
}

} // namespace zentrope::mkpub
