// Replacing a file whole: the new contents go to a temporary file of our own
// in the target's folder, every write and the close are checked, and only a
// complete file is renamed over the target. A failure leaves the target as
// it was and no temporary behind.
//
// Our temporaries are named ".zentrope-XXXXXX.part" (six letters or digits):
// short and of one fixed length, so that a temporary always fits where the
// target's name fits, and recognisable, so that one left by a process that
// died before its rename can be removed by a later run.
#pragma once

#include "core/result.h"

#include <ctime>
#include <string>
#include <string_view>

namespace zentrope {

/// Writes `contents` to `path` atomically (see above). The error names the
/// path and the system's reason ("No space left on device"); a name longer
/// than the folder's file system allows is refused before anything is
/// written. A file already at `path` keeps its permissions.
Status replaceFileWhole(const std::string& path, std::string_view contents);

/// Whether `folder` takes new files as replaceFileWhole writes them: one of
/// our temporaries is made there and removed again. The error is the
/// system's reason alone ("Read-only file system.").
Status temporaryCanBeMadeIn(const std::string& folder);

/// True for a name our temporaries have.
bool isReplacementTemporaryName(std::string_view name);

/// Removes from `folder` (not below it) the regular files named as our
/// temporaries that were last modified before `startedAt` and that no live
/// writer holds: the leftovers of writers that died. Returns how many went;
/// a folder that cannot be read gives 0.
int removeStaleReplacementTemporaries(const std::string& folder, std::timespec startedAt);

} // namespace zentrope
