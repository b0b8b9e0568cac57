#include "export/left_out_pictures_notice.h"

namespace zentrope {

std::string leftOutPicturesNotice(const std::string& document, const std::vector<std::string>& pictures)
{
    if (pictures.empty())
        return {};
    std::string named;
    for (const std::string& picture : pictures)
        named += (named.empty() ? "" : "; ") + picture;
    return "\"" + document + "\" was converted without the pictures of it that cannot be decoded: " + named + ".";
}

} // namespace zentrope
