// The number of pages of a PDF the printer wrote.
#include "convert/pdf_page_count.h"

#include <fstream>
#include <sstream>

namespace zentrope {

std::optional<long long> pdfPageCount(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    const auto text = contents.str();
    // Our printer writes one uncompressed page tree, "/Type /Pages ... /Count N".
    const auto tree = text.rfind("/Type /Pages");
    if (tree == std::string::npos)
        return std::nullopt;
    const auto count = text.find("/Count ", tree);
    const auto end = text.find(">>", tree);
    if (count == std::string::npos || (end != std::string::npos && count > end))
        return std::nullopt;
    try {
        return std::stoll(text.substr(count + 7, 20));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace zentrope
