// The names of the PDF files an export writes.
#include "export/output_names.h"

namespace zentrope {

std::string OutputFileName(const std::string& documentFileName)
{
    auto lastDot = documentFileName.rfind('.');
    if (lastDot == std::string::npos)
        return documentFileName + ".pdf";
    return documentFileName.substr(0, lastDot) + ".pdf";
}

static std::string numbered(const std::string& path, int number)
{
    const std::string extension = ".pdf";
    auto stem = path.size() >= extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0
        ? path.substr(0, path.size() - extension.size())
        : path;
    return stem + " (" + std::to_string(number) + ")" + extension;
}

std::string OutputNames::claim(const std::string& path)
{
    auto candidate = path;
    for (int number = 2; m_claimed.count(candidate); ++number)
        candidate = numbered(path, number);
    m_claimed.insert(candidate);
    return candidate;
}

} // namespace zentrope
