// Reading librevenge property values in the units the painter works in:
// lengths in inches, colours as QColor, fractions for percentages.
#pragma once

#include <librevenge/librevenge.h>

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace zentrope::render {

/// The length `name` in inches (points and twips are converted), or fallback
/// when the property is missing.
double lengthInInches(const librevenge::RVNGPropertyList& properties, const char* name, double fallback);

/// The plain number `name`, whatever its unit tag, or fallback.
double numberValue(const librevenge::RVNGPropertyList& properties, const char* name, double fallback);

/// The percentage `name` as a fraction (50% is 0.5), or fallback.
double fractionValue(const librevenge::RVNGPropertyList& properties, const char* name, double fallback);

/// The text of `name`, or an empty string.
QString textValue(const librevenge::RVNGPropertyList& properties, const char* name);

/// The bytes of the binary property `name` (librevenge hands them over as
/// base64 text), or none when it is missing. Characters outside the base64
/// alphabet are skipped; decoding ends at the first padding character.
QByteArray binaryValue(const librevenge::RVNGPropertyList& properties, const char* name);

/// The colour `name` ("#rrggbb"), or nothing when missing or malformed.
std::optional<QColor> colorValue(const librevenge::RVNGPropertyList& properties, const char* name);

} // namespace zentrope::render
