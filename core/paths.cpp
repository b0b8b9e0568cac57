// Path helpers on plain strings.
#include "core/paths.h"

namespace zentrope {

// "a/b/c.pdf" gives "c.pdf", and "a/" gives an empty name.
std::string FileNameFromPath(const std::string& path)
{
    auto last = path.rfind(pathSeparator);
    return last == std::string::npos ? path : path.substr(last + 1);
}

// An empty folder becomes "/".
std::string withTrailingSeparator(const std::string& folder)
{
    if (!folder.empty() && folder.back() == pathSeparator)
        return folder;
    return folder + pathSeparator;
}

} // namespace zentrope
