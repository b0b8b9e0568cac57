// Questions about files and folders asked through the platform: the desktop
// folder and existence tests that never fail.
#pragma once

#include "core/result.h"
#include "platform/file_system.h"
#include "platform/shell.h"

#include <string>

namespace zentrope {

/// The user's desktop folder with exactly one trailing separator.
Result<std::string> GetDesktopFolder(Shell& shell);

/// True for an existing file or folder; never fails.
bool FileExists(FileSystem& files, const std::string& path);

/// True for an existing folder; false for a file or a missing path.
bool FolderExists(FileSystem& files, const std::string& path);

} // namespace zentrope
