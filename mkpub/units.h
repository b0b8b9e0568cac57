// Publisher's units: lengths in EMU (914400 per inch, 12700 per point) and
// colours as 0x00BBGGRR.
#pragma once

#include "mkpub/document.h"
#include "pubformat/contents.h"

#include <cmath>
#include <cstdint>

namespace zentrope::mkpub {

using pubformat::emuPerInch;
inline constexpr double emuPerPoint = 12700;

inline std::int32_t inchesToEmu(double inches)
{
    return static_cast<std::int32_t>(std::lround(inches * emuPerInch));
}

inline std::int32_t pointsToEmu(double points)
{
    return static_cast<std::int32_t>(std::lround(points * emuPerPoint));
}

inline std::uint32_t encodeColor(Color color)
{
    return pubformat::rgbColor(color.red, color.green, color.blue);
}

} // namespace zentrope::mkpub
