// The folder of one request.
#include "serve/request_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zentrope {

// mkdtemp replaces the six X's with a unique suffix and makes the folder with mode 0700. On
// failure, errno is reported in the message.
Result<std::unique_ptr<RequestFolder>> RequestFolder::create(const std::string& parent)
{
    std::string pattern = parent + "/request.XXXXXX";
    if (!mkdtemp(pattern.data()))
        return failure("No folder for the request can be made in \"" + parent + "\": " + std::strerror(errno) + ".");
    return std::unique_ptr<RequestFolder>(new RequestFolder(pattern));
}

RequestFolder::~RequestFolder()
{
    // Errors are ignored so that removal never throws from a destructor; a folder that cannot be
    // removed stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace zentrope
