// The resident memory of a process of this machine.
#include "convert/process_memory.h"

#include <fstream>
#include <string>

namespace zentrope {

std::optional<long long> residentBytesOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmRSS:"))
            continue;
        try {
            return std::stoll(line.substr(6)) * 1024; // given in kB
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace zentrope
