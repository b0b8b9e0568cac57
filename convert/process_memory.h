// The resident memory of a process of this machine, from /proc.
#pragma once

#include <optional>
#include <sys/types.h>

namespace zentrope {

/// The resident set of `pid` in bytes; none when it cannot be read.
std::optional<long long> residentBytesOf(pid_t pid);

} // namespace zentrope
