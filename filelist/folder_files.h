// The files of a whole folder tree, appended to the list: what the add-folder
// command and a dropped folder share.
#pragma once

#include "filelist/folder_walk.h"
#include "platform/platform.h"

#include <functional>
#include <string>

namespace zentrope {

/// Walks `folder` and every scannable folder below it in level order and
/// appends, folder by folder, each file matching `pattern`, cleaned by
/// RemoveDoubleBackslashes. Skips names beginning with "~", entries that are
/// not existing files and hidden regular files (attribute value exactly
/// hidden + archive). A file whose attributes cannot be read is skipped after
/// `reportFailure` is told why. The walk's own failures are shown in the
/// error report under the walk's location text.
void AppendFilesBelow(Platform& platform, const std::string& folder, const std::string& pattern,
                      const std::function<void(const Error&)>& reportFailure);

/// The same walk and the same skips, handing each path found to `found`
/// instead of the list, and the walk's own failures to `walkFailed`.
void ForEachFileBelow(FileSystem& files, Clock& clock, const std::string& folder, const std::string& pattern,
                      const std::function<void(const std::string&)>& found, const std::function<void(const Error&)>& reportFailure,
                      const WalkFailure& walkFailed);

} // namespace zentrope
