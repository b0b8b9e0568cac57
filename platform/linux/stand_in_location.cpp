// Where the Publisher stand-in of this build is.
#include "platform/linux/stand_in_location.h"

#include <filesystem>
#include <unistd.h>

namespace zentrope {

Result<std::string> standInBesideThisProgram()
{
    std::error_code error;
    // /proc/self/exe is a link to the running executable, so its parent is this program's folder
    // whatever the working directory is.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return failure("This program's own folder cannot be found: " + error.message() + ".");
    auto standIn = self.parent_path() / "zentrope-publisher";
    // Checks that the file exists and that this user may run it.
    if (access(standIn.c_str(), X_OK) != 0)
        return failure("The Publisher stand-in \"" + standIn.string() + "\" is missing or cannot be run.");
    return standIn.string();
}

} // namespace zentrope
