// How a run tells its user which fonts the printer lacked.
#include "export/missing_fonts.h"

namespace zentrope {

std::string missingFontsNotice(const std::set<std::string>& faces)
{
    if (faces.empty())
        return {};
    std::string names;
    for (const std::string& face : faces)
        names += (names.empty() ? "" : ", ") + face;
    return "Fonts missing on this machine (other faces stood in for them): " + names + ".";
}

} // namespace zentrope
