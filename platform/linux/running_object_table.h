// The running-object table: one entry per live automation instance in the
// private runtime folder. The entry is the instance's listening Unix socket,
// named after its class and process ("Publisher.Application.1234"), so that
// an entry whose process is gone is recognised and can be removed.
#pragma once

#include "core/result.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace zentrope {

struct RunningObjectEntry {
    std::string socketPath;
    pid_t pid = 0;
};

/// Where the entry of the instance `pid` of `progId` lives in `folder`.
std::string runningObjectEntryPath(const std::string& folder, const std::string& progId, pid_t pid);

/// The entries of `progId` in `folder` whose process is alive; entries of
/// dead processes are removed on the way.
std::vector<RunningObjectEntry> liveRunningObjects(const std::string& folder, const std::string& progId);

/// Listens on a new entry for the calling process; the caller removes it
/// (unlink) when the instance ends.
Result<int> listenAsRunningObject(const std::string& folder, const std::string& progId);

/// Connects to an entry; the listener must be the entry's own process and
/// run as this user.
Result<int> connectToRunningObject(const RunningObjectEntry& entry);

} // namespace zentrope
