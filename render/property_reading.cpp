// Unit-aware access to librevenge properties.
#include "render/property_reading.h"

namespace zentrope::render {

double lengthInInches(const librevenge::RVNGPropertyList& properties, const char* name, double fallback)
{
    const librevenge::RVNGProperty* property = properties[name];
    if (!property)
        return fallback;
    // Points are divided by 72 and twips by 1440, so 36 pt and 720 twips both give 0.5; any other
    // unit, inches included, is returned as stored.
    switch (property->getUnit()) {
    case librevenge::RVNG_POINT:
        return property->getDouble() / 72.0;
    case librevenge::RVNG_TWIP:
        return property->getDouble() / 1440.0;
    default:
        return property->getDouble();
    }
}

double numberValue(const librevenge::RVNGPropertyList& properties, const char* name, double fallback)
{
    const librevenge::RVNGProperty* property = properties[name];
    // The unit is ignored, so a length given in points comes back in points.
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
    // A missing property gives an empty string, which colorValue treats the same as an absent
    // colour.
    return property ? QString::fromUtf8(property->getStr().cstr()) : QString();
}

std::optional<QColor> colorValue(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const QString text = textValue(properties, name);
    if (text.isEmpty())
        return std::nullopt;
    // Text that QColor::fromString cannot parse gives no colour at all, rather than an invalid
    // one.
    QColor color = QColor::fromString(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace zentrope::render
