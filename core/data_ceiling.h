// Holding a process's private data (heap and private mappings: what
// RLIMIT_DATA counts, and what a hostile document makes a process take) to a
// ceiling. A sanitizer's shadow memory alone is terabytes of such data: in a
// sanitized build every allocation would fail, so no ceiling is set there.
#pragma once

#include <optional>
#include <sys/types.h>

namespace zentrope {

/// Whether this build sets data ceilings at all (a sanitized one does not).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool dataCeilingsHold = false;
#elif defined(__has_feature)
inline constexpr bool dataCeilingsHold
    = !(__has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer));
#else
inline constexpr bool dataCeilingsHold = true;
#endif

/// Holds process `pid` (0: this process) to `bytes` of private data, a limit
/// the processes it starts inherit. The ceiling set, or none (a sanitized
/// build, or the system refused).
std::optional<long long> holdDataTo(pid_t pid, long long bytes);

/// The private data this process holds now, in bytes (VmData); none when
/// /proc cannot be read. Safe in the child of a fork: it allocates nothing.
std::optional<long long> dataInUse();

} // namespace zentrope
