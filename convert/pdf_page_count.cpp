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
    // Our printer writes one uncompressed page tree, a dictionary without
    // nested dictionaries holding "/Type /Pages" and "/Count N" in either
    // order (Qt writes the type first, the properties pass sorts the keys).
    const auto tree = text.rfind("/Type /Pages");
    if (tree == std::string::npos)
        return std::nullopt;
    const auto begin = text.rfind("<<", tree);
    const auto end = text.find(">>", tree);
    if (begin == std::string::npos || end == std::string::npos)
        return std::nullopt;
    const auto count = text.find("/Count ", begin);
    if (count == std::string::npos || count > end)
        return std::nullopt;
    try {
        return std::stoll(text.substr(count + 7, 20));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace zentrope
