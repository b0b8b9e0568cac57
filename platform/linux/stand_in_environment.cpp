/*
 * Copies the parent's environment for a child process and changes only GLIBC_TUNABLES, so that it
 * carries hugePagesTunable; when the parent has no such variable, one is added.
 */
#include "platform/linux/stand_in_environment.h"

#include <string_view>

namespace zentrope {

std::vector<std::string> standInEnvironment(const std::vector<std::string>& parent)
{
    constexpr std::string_view tunables = "GLIBC_TUNABLES=";
    constexpr std::string_view hugePagesName = "glibc.malloc.hugetlb=";
    std::vector<std::string> environment;
    environment.reserve(parent.size() + 1);
    bool added = false;
    for (const std::string& entry : parent) {
        if (!entry.starts_with(tunables)) {
            environment.push_back(entry);
            continue;
        }
        const std::string_view value = std::string_view(entry).substr(tunables.size());
        // A hugetlb setting already present, whether first or after a colon, is kept as it is.
        const bool chosen = value.starts_with(hugePagesName) || value.find(":" + std::string(hugePagesName)) != std::string_view::npos;
        if (chosen)
            environment.push_back(entry);
        else if (value.empty())
            environment.push_back(std::string(tunables) + hugePagesTunable);
        else
            environment.push_back(entry + ":" + hugePagesTunable);
        added = true;
    }
    if (!added)
        environment.push_back(std::string(tunables) + hugePagesTunable);
    return environment;
}

} // namespace zentrope
