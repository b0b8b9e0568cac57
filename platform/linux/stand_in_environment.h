// The environment a stand-in instance starts with: ours, and a request to
// the C library to back the instance's heap with huge pages. An instance
// decodes pictures into buffers of megabytes; on small pages each one costs
// a fault per 4 KiB page touched, which on virtual machines was a fifth of
// a conversion's processor time.
#pragma once

#include <string>
#include <vector>

namespace zentrope {

/// The malloc tunable that asks for transparent huge pages on the heap.
inline constexpr const char* hugePagesTunable = "glibc.malloc.hugetlb=1";

/// `parent` (entries "NAME=value") with the huge pages tunable added to
/// GLIBC_TUNABLES, after any tunables already there. A setting of the same
/// tunable already there is the user's and is kept.
std::vector<std::string> standInEnvironment(const std::vector<std::string>& parent);

} // namespace zentrope
