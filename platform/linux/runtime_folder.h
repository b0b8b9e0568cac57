// The private folder where the running-object table and the channels to
// Publisher instances live: a folder in $XDG_RUNTIME_DIR or, where that is
// unset or missing, in the user's cache folder. It is used only while it belongs to the
// user and nobody else can enter it (mode 0700).
#pragma once

#include "core/result.h"

#include <string>

namespace zentrope {

/// True when $XDG_RUNTIME_DIR names an existing folder by its full path.
bool sessionRuntimeFolderExists();

/// The runtime folder (in $XDG_RUNTIME_DIR only when that folder exists),
/// created 0700 when missing; fails (and must not be
/// used) when it is not a folder of this user's with mode 0700.
Result<std::string> privateRuntimeFolder();

/// Creates `path` 0700 when missing (its parents with the default mode), then
/// checks that it is a real folder (no symbolic link) owned by this user
/// with no access for group and others.
Result<std::string> checkedPrivateFolder(const std::string& path);

} // namespace zentrope
