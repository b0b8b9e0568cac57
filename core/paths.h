// Path helpers on plain strings: the file name of a path and the trailing
// separator of a folder.
#pragma once

#include <string>

namespace zentrope {

/// The path separator of this machine.
inline constexpr char pathSeparator = '/';

/// The text after the last separator (all of it when there is none).
std::string FileNameFromPath(const std::string& path);

/// `folder` followed by one separator, unless it already ends in one.
std::string withTrailingSeparator(const std::string& folder);

} // namespace zentrope
