// Unit-aware access to librevenge properties.
#include "render/model/property_reading.h"

#include <array>
#include <cstdint>

namespace zentrope::render {

// Units other than point and twip, inch among them, are returned as the bare number.
double lengthInInches(const librevenge::RVNGPropertyList& properties, const char* name, double fallback)
{
    const librevenge::RVNGProperty* property = properties[name];
    if (!property)
        return fallback;
    switch (property->getUnit()) {
    case librevenge::RVNG_POINT:
        return property->getDouble() / 72.0;
    case librevenge::RVNG_TWIP:
        // There are 1440 twips to the inch, so 720 twips gives 0.5.
        return property->getDouble() / 1440.0;
    default:
        return property->getDouble();
    }
}

double numberValue(const librevenge::RVNGPropertyList& properties, const char* name, double fallback)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? property->getDouble() : fallback;
}

double fractionValue(const librevenge::RVNGPropertyList& properties, const char* name, double fallback)
{
    const librevenge::RVNGProperty* property = properties[name];
    if (!property)
        return fallback;
    // librevenge keeps percentages as fractions; a bare number is taken as one too.
    return property->getDouble();
}

QString textValue(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? QString::fromUtf8(property->getStr().cstr()) : QString();
}

QByteArray binaryValue(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    if (!property)
        return {};
    // Pictures are megabytes: the text is decoded as it stands, without the
    // round trip through QString that textValue takes.
    const librevenge::RVNGString text = property->getStr();
    // The table is built once, on the first call. Every byte outside the alphabet keeps -1, which
    // the loop below skips.
    static const auto valueOf = [] {
        std::array<signed char, 256> values{};
        values.fill(-1);
        const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int index = 0; index < 64; ++index)
            values[static_cast<unsigned char>(alphabet[index])] = static_cast<signed char>(index);
        return values;
    }();
    const auto* characters = reinterpret_cast<const unsigned char*>(text.cstr());
    const std::size_t length = text.size();
    // Each 4 characters give at most 3 bytes, and the 3 extra cover a trailing partial group. The
    // buffer is cut to the bytes written at the end.
    QByteArray bytes(static_cast<qsizetype>(length / 4 * 3 + 3), Qt::Uninitialized);
    char* out = bytes.data();
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t index = 0; index < length && characters[index] != '='; ++index) {
        const signed char value = valueOf[characters[index]];
        if (value < 0)
            continue;
        // Each character adds 6 bits. Once 8 or more are pending, the top 8 of them are written
        // and the rest wait. For example, two characters give 12 bits, so one byte is written and
        // 4 bits are kept. At most 13 bits are ever pending, so the high bits that shift out of
        // the 32-bit value are never read.
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            *out++ = static_cast<char>(bits >> bitCount & 0xFF);
        }
    }
    // Skipped characters and an early '=' leave fewer bytes than the room reserved above.
    bytes.truncate(out - bytes.data());
    return bytes;
}

std::optional<QColor> colorValue(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const QString text = textValue(properties, name);
    if (text.isEmpty())
        return std::nullopt;
    // QColor::fromString also takes colour names and other hex lengths, not only "#rrggbb".
    QColor color = QColor::fromString(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace zentrope::render
