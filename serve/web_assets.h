// The files of the web page, built into the program.
#pragma once

#include <string_view>
#include <vector>

namespace zentrope {

struct WebAsset {
    const char* path;        ///< "/index.html"
    const char* contentType; ///< with its charset where it is text
    std::string_view contents;
};

const std::vector<WebAsset>& webAssets();

} // namespace zentrope
