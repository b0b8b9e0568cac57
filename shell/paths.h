// Path and file helpers shared by the commands: the desktop folder, existence
// tests, the file name of a path, and a timed wait that keeps the window
// answering.
#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/result.h"
#include "platform/shell.h"

#include <string>

namespace zentrope {

/// The user's desktop folder with exactly one trailing separator.
Result<std::string> GetDesktopFolder(Shell& shell);

/// True for an existing file or folder; never fails.
bool FileExists(FileSystem& files, const std::string& path);

/// True for an existing folder; false for a file or a missing path.
bool FolderExists(FileSystem& files, const std::string& path);

/// The text after the last separator (all of it when there is none).
std::string FileNameFromPath(const std::string& path);

/// Waits the given seconds by the time-of-day timer, across midnight too,
/// handling the window's events meanwhile.
void WaitSeconds(Clock& clock, double seconds);

/// `folder` followed by one separator, unless it already ends in one.
std::string withTrailingSeparator(const std::string& folder);

} // namespace zentrope
